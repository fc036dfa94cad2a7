// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Result/Resultat.h"

#include <QCoro/QCoroTask>

#include <memory>

class ModelContainer;
class ModelContext;

// The thumbnail mover: moves the thumbnail bytes that older libraries kept in the photo records
// into thumbnail files, and clears them from the records. It works on a model context that is not
// the main one (a model actor's), on that context's thread.
class Demenageur {
public:
    explicit Demenageur(ModelContext& contexte) : contexte(contexte) {}

    // Every photo whose record still holds thumbnail bytes gets its thumbnail file (kept as it is
    // when it already exists) and loses the bytes; the context is saved after every 200 cleared
    // records and once at the end. A photo whose file cannot be written keeps its bytes for the
    // next launch. Gives the number of photos cleared, or why the move did not get through: a
    // failed fetch stops it; the records of a failed save stay pending and go with the next save,
    // so the move fails when its last save does.
    Resultat<int> demenager();

private:
    Resultat<void> enregistrer();

    ModelContext& contexte;
};

// A main-thread task that runs the move on a model actor of low priority and ends when the move
// is over, with its result; a failure is also written to the system log. Start it after
// configurerLeDossierDesVignettes.
QCoro::Task<Resultat<int>> demenagerLesVignettes(std::shared_ptr<ModelContainer> conteneur);
