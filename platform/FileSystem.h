#pragma once

#include <juce_core/juce_core.h>

/** File attributes and operations with their Windows meaning.

    Windows keeps a read-only attribute that also stops a file from being
    deleted. Other builds treat a file without any write permission bit as
    read-only and refuse to delete it the same way, whoever runs the process.
*/
class FileSystem
{
public:
    /** The path is not empty and names a file or a folder. */
    static bool exists (const juce::File& path);

    /** The path names an existing entry that is not a folder. */
    static bool isFile (const juce::File& path);

    /** The path names an existing file (not a folder) marked read-only. */
    static bool isReadOnlyFile (const juce::File& path);

    /** Creates the folder and any missing parents; the result carries the system's message. */
    static juce::Result createFolder (const juce::File& folder);

    /** Deletes a file, or a folder with everything in it; a read-only file is never deleted. */
    static bool deleteRecursively (const juce::File& path);

    /** Deletes a file or an empty folder; a read-only file is never deleted. */
    static bool deleteFile (const juce::File& path);

    /** Deletes a file as deleteFile does, but waits out a hold on it for
        TransientHold's time first; the result carries the system's reason. */
    static juce::Result removeFile (const juce::File& file);

    /** The path names an existing folder, also through a link. */
    static bool isFolder (const juce::File& path);

    /** The path itself is a symbolic link, or on Windows a junction or any
        other reparse point that stands for another name, whatever it points
        to. */
    static bool isLink (const juce::File& path);

    /** How many names the file has in the file system; 0 when it is missing,
        1 for a folder.
        A second name, made by another account, would have a write to the file
        land in that account's file too. */
    static int hardLinkCount (const juce::File& file);

    /** The path names a plain file: not a folder, a link, a device or a pipe. */
    static bool isRegularFile (const juce::File& path);

    /** The file could be deleted or renamed now: it is not read-only, and no
        other process holds it against either. A hold is waited out for
        TransientHold's time before the answer is no, with the system's reason.
    */
    static juce::Result canRemove (const juce::File& file);

    /** Another process holds the file at this moment so that it can be
        neither deleted nor replaced: on Windows, opened without sharing
        deletion, or loaded as a program's image (which lets itself be opened
        for deletion but not for writing). Other builds let any open file be
        deleted; there a lock that another open description keeps on the
        file with flock() stands in for such a hold.
    */
    static bool isHeld (const juce::File& file);

    /** The programs that hold the file, by the names the system gives them,
        each once; empty when the system cannot say. Other builds never can.
    */
    static juce::StringArray programsHolding (const juce::File& file);

    /** Puts the complete file `replacement` in the place of `target` in one
        step that reaches the disk before it returns. Whatever was at the
        target, a link included, is replaced, never written into; a read-only
        target is refused, and a hold on it is waited out for TransientHold's
        time. The result carries the system's message.
    */
    static juce::Result moveInPlaceOf (const juce::File& replacement, const juce::File& target);

    /** Gives the file a new name where nothing is, in one step that reaches
        the disk before it returns; a hold on the file is waited out for
        TransientHold's time. The result carries the system's message.
    */
    static juce::Result rename (const juce::File& file, const juce::File& newName);

    /** The length of the full path as the system counts it against
        longestPath(): UTF-16 units on Windows (a character beyond the Basic
        Multilingual Plane, an emoji, counts twice), bytes of UTF-8 elsewhere.
    */
    static int pathLength (const juce::File& path);

    /** The longest full path, in characters, that the system lets a program
        open: on Windows MAX_PATH less its terminating null, unless the
        machine allows long paths (which the installer's manifest asks for).
    */
    static int longestPath();

    /** The text is a complete path from the root (a drive or a network share
        on Windows), not one that depends on the working folder. */
    static bool isFullPath (const juce::String& path);
};
