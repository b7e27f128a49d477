#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/** One entry of the file system, opened without following it when it is a
    link, and kept open: the identity of a pinned folder. */
class HeldEntry
{
public:
    enum class Kind
    {
        missing,
        folder,
        link,
        other
    };

    enum class Way
    {
        /** Only to look at it: others may do with it what they like meanwhile. */
        look,

        /** Held against being renamed or removed for as long as it is open
            (on Windows; other systems have no such hold). */
        pin
    };

    /** Opens the entry at the path itself, a link as the link. A missing
        entry gives one of Kind::missing; other failures give none, with the
        system's reason in `failure`.
    */
    static std::unique_ptr<HeldEntry> open (const juce::File& path, Way way, juce::Result& failure);

    /** Opens the folder that the path leads to, following links. */
    static std::unique_ptr<HeldEntry> openFollowing (const juce::File& path, Way way, juce::Result& failure);

    virtual ~HeldEntry() = default;

    virtual Kind kind() const = 0;

    /** The account that owns the entry, in the form isSystemOwner takes. */
    virtual juce::String owner() const = 0;

    /** Whether the owner is one of the system's own accounts, whose links
        may be followed: on Windows Local System, the Administrators group or
        TrustedInstaller (each as the text form of its SID), or the account
        the installer runs as; elsewhere root or the installer's account.
        A standard account can make nothing that one of them owns.
    */
    static bool isSystemOwner (const juce::String& owner);

    /** Whether the path leads to this very entry now, in the way it was
        opened (following links or not), and it is still of its kind. */
    virtual bool isStillAt (const juce::File& path) const = 0;
};
