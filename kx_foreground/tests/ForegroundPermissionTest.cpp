/*
 * Expects the grant to succeed on the platform running the tests.
 */
#include "kx_foreground/ForegroundPermission.h"

#include <doctest/doctest.h>

TEST_CASE("a second start may pass the foreground right on")
{
    CHECK(kx::foreground::allowRunningInstanceToTakeForeground());
}
