/*
 * Holds the single shared Failure record, created on first use.
 */
#include "Failure.h"

namespace kova {

Failure &Err()
{
    static Failure failure;
    return failure;
}

} // namespace kova
