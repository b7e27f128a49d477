#include "../ShownQuestion.h"

#include <windows.h>

#include <vector>

namespace
{
    juce::String windowText (HWND window)
    {
        wchar_t text[256] = {};
        ::GetWindowTextW (window, text, 256);
        return juce::String (text);
    }

    bool hasClass (HWND window, const wchar_t* className)
    {
        wchar_t name[64] = {};
        ::GetClassNameW (window, name, 64);
        return ::lstrcmpiW (name, className) == 0;
    }

    // The system's message boxes are dialogs of the thread that shows them.
    HWND shownMessageBox()
    {
        HWND found = nullptr;

        ::EnumThreadWindows (
            ::GetCurrentThreadId(),
            [] (HWND window, LPARAM result)
            {
                if (hasClass (window, L"#32770") && ::IsWindowVisible (window))
                {
                    *reinterpret_cast<HWND*> (result) = window;
                    return FALSE;
                }

                return TRUE;
            },
            reinterpret_cast<LPARAM> (&found));

        return found;
    }
}

bool ShownQuestion::answer (const juce::String& buttonText, ShownQuestion& seen)
{
    // The message box runs its own message loop, which still delivers JUCE's
    // timer callbacks: this is called from inside it.
    const auto dialog = shownMessageBox();

    if (dialog == nullptr)
        return false;

    std::vector<HWND> buttons;
    ::EnumChildWindows (
        dialog,
        [] (HWND child, LPARAM list)
        {
            if (hasClass (child, L"Button"))
                reinterpret_cast<std::vector<HWND>*> (list)->push_back (child);

            return TRUE;
        },
        reinterpret_cast<LPARAM> (&buttons));

    seen.title = windowText (dialog);
    seen.buttons.clear();

    for (const auto button : buttons)
    {
        // "&Yes": the ampersand only marks the keyboard shortcut.
        const auto text = windowText (button).removeCharacters ("&");
        seen.buttons.add (text);

        if (text == buttonText)
            ::SendMessageW (dialog, WM_COMMAND, MAKEWPARAM (::GetDlgCtrlID (button), BN_CLICKED), reinterpret_cast<LPARAM> (button));
    }

    return true;
}
