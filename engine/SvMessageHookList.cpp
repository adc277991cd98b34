#include "SvMessageHookList.h"

#include <algorithm>

namespace {
// Holds the list's lock for a scope, also when a hook throws.
class Lock {
public:
    explicit Lock(SvCriticalSection& cs) : m_cs(cs) { m_cs.Enter(); }
    ~Lock() { m_cs.Leave(); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    SvCriticalSection& m_cs;
};
}  // namespace

void SvMessageHookList::Add(SvMessageHook* hook) {
    Lock lock(m_lock);
    m_hooks.push_back(hook);
}

void SvMessageHookList::Remove(SvMessageHook* hook) {
    Lock lock(m_lock);
    m_hooks.erase(std::remove(m_hooks.begin(), m_hooks.end(), hook), m_hooks.end());
}

bool SvMessageHookList::Contains(const SvMessageHook* hook) {
    Lock lock(m_lock);
    return std::find(m_hooks.begin(), m_hooks.end(), hook) != m_hooks.end();
}

LRESULT SvMessageHookList::Dispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Lock lock(m_lock);
    // Walk a copy: a hook may change the list while it runs. A hook removed
    // meanwhile may already be deleted, so it is looked up again before it
    // is asked.
    const std::vector<SvMessageHook*> snapshot = m_hooks;
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
        SvMessageHook* hook = *it;
        if (std::find(m_hooks.begin(), m_hooks.end(), hook) == m_hooks.end()) continue;
        if (LRESULT r = hook->OnWindowMessage(hwnd, msg, wParam, lParam)) return r;
    }
    return 0;
}
