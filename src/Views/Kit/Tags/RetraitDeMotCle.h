// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

// The keyword editor's remove operation, held by every chip of the editor. The editor keeps one
// for its whole life, so a chip holds the same object across redraws while its cross always
// reaches the editor as it is now.
class RetraitDeMotCle {
public:
    std::function<void(const QString& motCle)> retirer = [](const QString&) {};
};
