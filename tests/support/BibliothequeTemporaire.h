// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

class ModelContainer;
class ModelContext;

// A library of its own for one test: the library's schema opened on a store file in a temporary
// folder, or in memory. The folder and everything in it go with the object. Test fixtures derive
// from it beside ::testing::Test, so that `dossier`, `conteneur` and `contexte()` read as theirs.
struct BibliothequeTemporaire {
    struct EnMemoire {};
    static constexpr EnMemoire enMemoire{};

    // The store file at `nom` inside the folder (a relative path; its folders are made).
    explicit BibliothequeTemporaire(const QString& nom = QStringLiteral("default.store"));
    // A store in memory; the folder stays empty and `chemin` too.
    explicit BibliothequeTemporaire(EnMemoire);
    ~BibliothequeTemporaire();
    BibliothequeTemporaire(const BibliothequeTemporaire&) = delete;
    BibliothequeTemporaire& operator=(const BibliothequeTemporaire&) = delete;

    [[nodiscard]] ModelContext& contexte();
    // Closes the store file and opens it again, as the next launch of the application would.
    void rouvrir();

    QTemporaryDir dossier;
    QString chemin;
    std::shared_ptr<ModelContainer> conteneur;
};
