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

    /** The path itself is a symbolic link, a junction or another reparse point; it is not followed. */
    static bool isLink (const juce::File& path);

    /** The path names a plain file: not a folder, a link, a device or a pipe. */
    static bool isRegularFile (const juce::File& path);
};
