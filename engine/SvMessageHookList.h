// The hooks that see window messages before the application, asked from the
// most recently added; the first nonzero answer consumes the message. The
// list does not own its hooks.
#pragma once

#include <vector>

#include "SvCriticalSection.h"
#include "SvMessageHook.h"

class SvMessageHookList {
public:
    void Add(SvMessageHook* hook);
    // Removes every entry of the hook.
    void Remove(SvMessageHook* hook);
    // The first nonzero answer of a hook, newest first, or 0. A hook may add
    // or remove hooks (itself included) while it is asked: the hooks
    // registered on entry are asked, less any removed meanwhile; hooks added
    // meanwhile wait for the next message.
    LRESULT Dispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    bool Contains(const SvMessageHook* hook);

private:
    std::vector<SvMessageHook*> m_hooks;
    SvCriticalSection m_lock;
};
