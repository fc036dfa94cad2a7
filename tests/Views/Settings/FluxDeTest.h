// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/CleDeSignatureDeTest.h"
#include "support/ServeurHTTPSDeTest.h"
#include "platform/Mises/SignatureEd25519.h"

#include <QCryptographicHash>

#include <QTest>

#include <functional>
#include <string>

// The update feed of the settings' tests: a loopback HTTPS server that serves "/flux.xml" and the
// build it announces, signed with a key made for the test.
struct FluxDeTest {
    ServeurHTTPSDeTest serveur;
    CleDeSignatureDeTest cle;

    // Serves a feed announcing `version` (build 42) of `contenu`, with the signature that build 42 of
    // the file `signe` would bear (`contenu` itself for a true one).
    void annoncer(const std::string& version, const QByteArray& contenu, const QByteArray& signe)
    {
        serveur.repondre("GET", "/Pictavo-2.4.AppImage", {200, contenu.toStdString()});
        const std::string adresse = serveur.adresse(QStringLiteral("Pictavo-2.4.AppImage")).toString().toStdString();
        serveur.repondre("GET", "/flux.xml",
            {200,
                "<?xml version=\"1.0\"?><rss version=\"2.0\" xmlns:pv=\"https://pictavo.app/xml/mises-a-jour\">"
                "<channel><item><pv:version>42</pv:version><pv:versionAffichee>"
                    + version + "</pv:versionAffichee><enclosure url=\"" + adresse + "\" length=\""
                    + std::to_string(contenu.size()) + "\" pv:signature=\"" + cle.signer(SignatureEd25519::messageDeLaConstruction(42, signe.size(),
                        QCryptographicHash::hash(signe, QCryptographicHash::Sha256)))
                        .toBase64().toStdString()
                    + "\"/></item></channel></rss>"});
    }
    void annoncerRien() { serveur.repondre("GET", "/flux.xml", {200, "<rss version=\"2.0\"><channel/></rss>"}); }
};

inline bool attendre(const std::function<bool()>& condition, int limiteMs = 60000)
{
    for (int ecoule = 0; !condition() && ecoule < limiteMs; ecoule += 10)
        QTest::qWait(10);
    return condition();
}
