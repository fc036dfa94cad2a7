// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The test certificate authority and one server certificate signed by it for the loopback names,
// made by tests/peers/test-ca.sh once for the build, in a folder of the build that every test program
// shares.
namespace AutoriteDeTest {

// The folder that holds "ca.pem", "server.pem" and "server.key"; empty when they could not be made.
[[nodiscard]] const QString& dossier();

} // namespace AutoriteDeTest
