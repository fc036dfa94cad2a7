// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Network/Curl.h"

#include <QByteArray>

#include <mutex>

namespace {
std::mutex verrouDeLAutoriteDeTest;
QByteArray autoriteDeTest; // guarded by verrouDeLAutoriteDeTest
} // namespace

void initialiserCurl()
{
    static std::once_flag fait;
    // Its result is not checked: a library that failed to set up fails every transfer instead.
    std::call_once(fait, [] { curl_global_init(CURL_GLOBAL_ALL); });
}

void verifierLesCertificats(CURL* easy)
{
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    QByteArray autorite;
    {
        const std::lock_guard garde(verrouDeLAutoriteDeTest);
        autorite = autoriteDeTest;
    }
    // The library copies the text, so the local may go.
    if (!autorite.isEmpty())
        curl_easy_setopt(easy, CURLOPT_CAINFO, autorite.constData());
}

void definirLAutoriteDeTest(const QString& fichierPEM)
{
    const std::lock_guard garde(verrouDeLAutoriteDeTest);
    autoriteDeTest = fichierPEM.toLocal8Bit();
}
