// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Paths of this checkout and of this build that the tests use, in absolute form. They are compiled
// into one small file, the only one that the clone's folder changes: every other file of the tests
// compiles the same in any clone, so that ccache finds it.
namespace CheminsDesTests {
const char* programmeDuStandIn(); // the local stand-in of the remote service
const char* scriptDeLAutorite();  // tests/peers/test-ca.sh
const char* autorite();           // the folder where it makes the build's test certificates
const char* scriptDesComptes();   // tests/peers/test-user.sh
const char* fixtures();           // tests/fixtures
const char* instantanes();        // the folder where widget tests save what they show
const char* programme();          // the program itself
const char* photosDeDemo();       // the tool that draws the demo photos
const char* entreeDeBureau();     // the desktop entry of the program
const char* sources();            // the top folder of the checkout, which holds README.md
const char* sansRemplacement();   // what makes a test server's renames refuse a taken name
} // namespace CheminsDesTests
