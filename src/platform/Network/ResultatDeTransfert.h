// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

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
    // The header fields of the final reply (reponse only), names as sent, values trimmed.
    QList<std::pair<QByteArray, QByteArray>> entetes;
    // The reason of a failure (echec only): the library's CURLcode, its description and the errno
    // behind it (0 when none), as ErreurSysteme::depuisCurl takes them.
    int codeCurl = 0;
    QString description;
    int codeSysteme = 0;

    // The value of the first header field of that name, compared without case; none when absent.
    [[nodiscard]] std::optional<QByteArray> entete(QByteArrayView nom) const
    {
        for (const auto& [cle, valeur] : entetes) {
            if (QByteArrayView(cle).compare(nom, Qt::CaseInsensitive) == 0)
                return valeur;
        }
        return std::nullopt;
    }
};
