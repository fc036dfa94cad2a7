// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

// Puts back, after each test, what the process had before the first one and that a test may change
// on purpose as the product does (the interface language, which the settings set when they are
// read): the tests of one program run in a few processes, each test after others, and each expects
// a fresh process's state. Call it once, after InitGoogleTest; `enPlus` puts back what only some
// programs have (the pointer's place, in the widgets' programs).
void installerLEtatDeDepartParTest(std::function<void()> enPlus = {});
