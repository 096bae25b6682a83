// A re-entrant lock and the guard that holds it for a block.
#pragma once

#include <windows.h>

#include <memory>

class CLock {
public:
    /// Throws std::bad_alloc when the lock cannot be made.
    CLock();

private:
    friend class CAutoLock;

    struct Section : CRITICAL_SECTION {
        Section() { InitializeCriticalSection(this); }
        Section(const Section&) = delete;
        ~Section() { DeleteCriticalSection(this); }
    };
    std::unique_ptr<Section> m_pSection;
};

class CAutoLock {
public:
    /// A null lock guards nothing.
    explicit CAutoLock(const CLock* lock) : m_pSection(lock ? lock->m_pSection.get() : nullptr)
    {
        if (m_pSection)
            EnterCriticalSection(m_pSection);
    }
    CAutoLock(const CAutoLock&) = delete;
    CAutoLock& operator=(const CAutoLock&) = delete;

    ~CAutoLock()
    {
        if (m_pSection)
            LeaveCriticalSection(m_pSection);
    }

private:
    CRITICAL_SECTION* m_pSection;
};
