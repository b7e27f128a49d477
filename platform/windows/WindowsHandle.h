#pragma once

#include <windows.h>

#include <utility>

/** Owns one kernel handle (a process, a token) and closes it when it goes. */
class WindowsHandle
{
public:
    WindowsHandle() = default;
    explicit WindowsHandle (HANDLE owned) : handle (owned) {}
    ~WindowsHandle() { reset(); }

    WindowsHandle (WindowsHandle&& other) noexcept : handle (std::exchange (other.handle, nullptr)) {}

    WindowsHandle& operator= (WindowsHandle&& other) noexcept
    {
        std::swap (handle, other.handle);
        return *this;
    }

    WindowsHandle (const WindowsHandle&) = delete;
    WindowsHandle& operator= (const WindowsHandle&) = delete;

    HANDLE get() const { return handle; }

    void reset()
    {
        if (handle != nullptr)
            ::CloseHandle (std::exchange (handle, nullptr));
    }

private:
    HANDLE handle = nullptr;
};
