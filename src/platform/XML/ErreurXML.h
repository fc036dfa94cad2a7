// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Why bytes did not parse as an XML document.
struct ErreurXML {
    // The parser's own words, in English ("Start-end tags mismatch").
    QString raison;
    // Where the parser stopped: a byte offset into what it was given, and the line and column
    // (both from 1, the column counted in bytes) of that offset.
    qsizetype position = 0;
    qsizetype ligne = 1;
    qsizetype colonne = 1;

    // "XML error at line 3, column 7: Start-end tags mismatch", untranslated like any library's
    // own description.
    [[nodiscard]] QString description() const
    {
        return QStringLiteral("XML error at line %1, column %2: %3").arg(ligne).arg(colonne).arg(raison);
    }
    friend bool operator==(const ErreurXML&, const ErreurXML&) = default;
};
