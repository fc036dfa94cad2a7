// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFileIconProvider>
#include <QHash>

#include <memory>
#include <stop_token>

// The icons and kinds of the rows of a file panel, as Qt's own provider gives them, for one
// opening of the panel. Qt's panel asks the kind of every file of the folder it lists on the main
// thread, and its provider then reads the file's status again, matches its name against every
// pattern of the database of kinds and looks up the kind's description in the user's languages:
// a folder of several thousand photos held the window a second. Here a regular file's kind comes
// from its name alone, as Qt's does when the name names one kind, the names of a folder are
// matched ahead on a worker thread (preparerLeDossier, or preparerAuRepos before any panel) and
// each kind's description is looked up once; any other file is left to Qt's provider. The kinds
// found by name serve every panel of the process. The panel's thread never waits behind a
// worker's folder: a worker gives way before each name while the panel's thread asks.
class IconesDePanneau final : public QFileIconProvider {
public:
    IconesDePanneau();
    ~IconesDePanneau() override;
    IconesDePanneau(const IconesDePanneau&) = delete;
    IconesDePanneau& operator=(const IconesDePanneau&) = delete;

    [[nodiscard]] QString type(const QFileInfo& info) const override;

    // Matches the names of the files of `dossier` on a worker thread, for the panel about to list
    // it; a name asked before its turn is matched on the spot.
    void preparerLeDossier(const QString& dossier);

    // Matches the names of the files of `dossier` on a worker thread while the program is at rest,
    // for the panels to come (at most its first `plafondAuRepos` names).
    static void preparerAuRepos(const QString& dossier);
    static constexpr int plafondAuRepos = 20'000;

    // How many names were matched against the database of kinds in this process so far.
    [[nodiscard]] static qint64 nomsCherches();

    struct Noms; // the kinds found by name, shared with the workers

private:
    std::shared_ptr<Noms> noms;
    std::stop_source arret;
    mutable QHash<QString, QString> descriptions; // by name of kind
};
