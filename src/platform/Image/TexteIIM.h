// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QString>

// The text of one IIM dataset. A record that declares UTF-8 (dataset 1:90) is read as UTF-8.
// Without that declaration many tools write the legacy Western character set: bytes that are
// valid UTF-8 are read as UTF-8, any others as Windows-1252 (Latin-1 with the printable characters
// that Windows puts at 0x80 to 0x9F).
[[nodiscard]] QString texteIIM(QByteArrayView octets, bool declareUtf8);
