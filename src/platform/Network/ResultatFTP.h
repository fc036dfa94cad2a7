// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// How an FTP transfer ended.
struct ResultatFTP {
    // The transfer library's CURLcode, 0 on success.
    int code = 0;
    // The server's last reply code, 0 when it sent none.
    long reponse = 0;
    // The size the server announced, -1 when it announced none.
    qint64 longueur = -1;
    // What came over the data connection.
    QByteArray sortie;
    // The library's own text for `code`, untranslated.
    QString description;
    // The text of the server's last reply, after its code (at most `texteMaximum` bytes of it, as
    // the server sent it); empty when it sent none.
    QByteArray texte;
    static constexpr qsizetype texteMaximum = 1024;
};
