// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QUuid>

#include <memory>

class Photo;

// The photos the grid shows, in its order, and their identifiers (same order and length).
struct ListeAffichee {
    QList<std::shared_ptr<Photo>> photos;
    QList<QUuid> ids;
};
