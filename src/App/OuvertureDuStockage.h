// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Library/Ouverture/EchecDOuverture.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

class Bibliotheque;
class ModelContainer;
struct ConfigurationDuStockage;

// The library store of this start: the file at `chemin`, or, when that cannot be opened or its
// photo list cannot be read, an empty store in memory that lives until the program ends, with the
// cause and the user's text of what went wrong. The file itself is left as it was; a file that is a
// link to nothing is not opened, so that no new library is made where it points. Main thread.
struct StockageOuvert {
    std::shared_ptr<ModelContainer> conteneur;
    std::shared_ptr<Bibliotheque> bibliotheque;
    std::optional<EchecDOuverture> erreur; // the file's failure, for the main window's banner
};

// Even the store in memory could not be made: the program cannot run.
struct EchecDuStockage {
    QString raison;
};

struct OuvertureDuStockage {
    // Opens a container for a configuration; throws ErreurDeStockage on failure.
    using Ouvrir = std::function<std::shared_ptr<ModelContainer>(const ConfigurationDuStockage&)>;
    // Between the opening and the first read of the photo list (the replay of cut-short renames).
    using AvantLaLecture = std::function<void(ModelContainer&)>;

    [[nodiscard]] static std::variant<StockageOuvert, EchecDuStockage> ouvrir(
        const QString& chemin, const AvantLaLecture& avantLaLecture = {}, const Ouvrir& ouvrirUnConteneur = {});
    // The same opening, the photo list then read apart (Bibliotheque::Lecture::aPart): the file's
    // library comes back at once, its list not read yet. A damaged store shows only when the list
    // has come (Bibliotheque::abimee); `replier` then gives the store in memory in its place.
    [[nodiscard]] static std::variant<StockageOuvert, EchecDuStockage> ouvrirEtLireAPart(
        const QString& chemin, const AvantLaLecture& avantLaLecture = {}, const Ouvrir& ouvrirUnConteneur = {});
    // The empty store in memory in place of the file at `chemin`, whose photo list read as damaged
    // (`abimee`, the user's text, which it carries as its error).
    [[nodiscard]] static std::variant<StockageOuvert, EchecDuStockage> replier(
        const QString& chemin, const QString& abimee, const Ouvrir& ouvrirUnConteneur = {});
};
