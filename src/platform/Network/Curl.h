// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <curl/curl.h>

// What every user of the transfer library in this folder shares. Safe on any thread.

// The library's one-time global set-up, before the first handle; later calls do nothing.
void initialiserCurl();

// Peer certificate and host name always verified; the test authority, when a test has set one,
// trusted besides the system's authorities.
void verifierLesCertificats(CURL* easy);

// Tests only: see SessionURL::faireConfianceEnTest.
void definirLAutoriteDeTest(const QString& fichierPEM);
