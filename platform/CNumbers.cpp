#include "CNumbers.h"

namespace quorvel {

CNumbersInThisThread::CNumbersInThisThread()
{
    // The thread's locale as it is, with C numbers.
    const locale_t current = duplocale(uselocale(nullptr));
    if (!current)
        return;
    mOwn = newlocale(LC_NUMERIC_MASK, "C", current);
    if (!mOwn) {
        freelocale(current);
        return;
    }
    mPrevious = uselocale(mOwn);
}

CNumbersInThisThread::~CNumbersInThisThread()
{
    if (!mOwn)
        return;
    uselocale(mPrevious);
    freelocale(mOwn);
}

} // namespace quorvel
