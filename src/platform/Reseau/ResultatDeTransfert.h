// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// How a transfer ended: a reply (whatever its status), a cancellation, or a failure before any
// reply with the transfer library's reason.
struct ResultatDeTransfert {
    enum class Issue : std::uint8_t { reponse, annule, echec };
    Issue issue = Issue::echec;
    // The HTTP status of the reply (reponse only).
    long statut = 0;
    // The reply body (reponse only).
    QByteArray corps;
    // The reason of a failure (echec only): the library's CURLcode, its description and the errno
    // behind it (0 when none), as ErreurSysteme::depuisCurl takes them.
    int codeCurl = 0;
    QString description;
    int codeSysteme = 0;
};
