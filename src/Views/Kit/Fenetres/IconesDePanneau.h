// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFileIconProvider>
#include <QHash>
#include <QMimeDatabase>

// The icons and kinds of the rows of a file panel, as Qt's own provider gives them, for one
// opening of the panel. Qt's panel asks the kind of every file of the folder it lists on the main
// thread, and its provider then reads the file's status again and looks up the kind's description
// in the user's languages for each one: a folder of several thousand photos held the window a
// second. Here a regular file's kind comes from its name alone, as Qt's does when the name names
// one kind, and each kind's description is looked up once; any other file is left to Qt's.
class IconesDePanneau final : public QFileIconProvider {
public:
    [[nodiscard]] QString type(const QFileInfo& info) const override;

private:
    QMimeDatabase types;
    mutable QHash<QString, QString> descriptions; // by name of kind
};
