// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUuid>

// A banner of the main window that reports the end of a job: title, message (both already
// translated) and whether it reports errors.
struct Banner {
    QUuid id;
    QString title;
    QString message;
    bool isError = false;
};
