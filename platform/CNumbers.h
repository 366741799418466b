#pragma once

#include <locale.h>

namespace quorvel {

// While it lives, C library calls of this thread (printf, strtod) write and read numbers in C
// notation, whatever LC_NUMERIC the desktop set: for libraries that format numbers that way.
class CNumbersInThisThread {
public:
    CNumbersInThisThread();
    ~CNumbersInThisThread();
    CNumbersInThisThread(const CNumbersInThisThread&) = delete;
    CNumbersInThisThread& operator=(const CNumbersInThisThread&) = delete;

private:
    locale_t mOwn = nullptr;
    locale_t mPrevious = nullptr;
};

} // namespace quorvel
