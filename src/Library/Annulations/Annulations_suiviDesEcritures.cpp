// SPDX-License-Identifier: GPL-3.0-or-later
// The journal of background writes: what suivre() records for later replays of undo steps.
#include "Library/Annulations/Annulations.h"

#include "Library/Annulations/EtatDesAnnulations.h"
#include "Library/Annulations/FileDesLots.h"
#include "Models/Records/Photo.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"
#include "platform/Threads/FilPrincipal.h"

#include <optional>
#include <vector>

namespace Annulations {

namespace {

// One photo before the write: a reader (which keeps the old sheets' bytes) and the values of the
// fields that are properties of their own. The sheet fields are read only if the bytes change.
struct Avant {
    std::shared_ptr<Photo> photo;
    Lecture lecture;
    std::vector<std::optional<QVariant>> valeurs;
};

// The store whose main context replays will read from; a photo outside any main context (not
// inserted, or in a context of its own) leaves none.
std::weak_ptr<ModelContainer> conteneurDe(const Photo& photo)
{
    const ModelContext* contexte = photo.modelContext();
    if (contexte == nullptr || !contexte->estPrincipal())
        return {};
    return contexte->container().weak_from_this();
}

} // namespace

void suivre(const QList<std::shared_ptr<Photo>>& photos, const std::function<void()>& pendant)
{
    FilPrincipal::exiger(Q_FUNC_INFO);
    // A background write comes after the batch works queued before it, whole, as their steps
    // were registered before it.
    FileDesLots::terminer();
    const auto executer = [&] {
        if (pendant)
            pendant();
    };
    auto& e = interne::etat();
    interne::retirerLesEtapesMortes();
    if (e.inscriptions.isEmpty() || photos.isEmpty()) {
        executer();
        return;
    }

    const QList<ChampSuivi>& table = champs();
    std::vector<Avant> avants;
    avants.reserve(size_t(photos.size()));
    for (const auto& photo : photos) {
        if (!photo)
            continue;
        Avant avant{photo, Lecture(photo), {}};
        avant.valeurs.reserve(size_t(table.size()));
        for (const ChampSuivi& champ : table)
            avant.valeurs.push_back(champ.dansAutresLangues ? std::nullopt : std::optional(champ.lire(avant.lecture)));
        avants.push_back(std::move(avant));
    }

    executer();

    std::optional<qint64> numero;
    for (Avant& avant : avants) {
        Lecture apres(avant.photo);
        const bool memesFiches = avant.lecture.donnees() == apres.donnees();
        for (int i = 0; i < table.size(); ++i) {
            const ChampSuivi& champ = table[i];
            if (memesFiches && champ.dansAutresLangues)
                continue;
            const std::optional<QVariant>& lue = avant.valeurs[size_t(i)];
            const QVariant ancienne = lue ? *lue : champ.lire(avant.lecture);
            if (champ.egal(ancienne, champ.lire(apres)))
                continue;
            if (!numero)
                numero = ++e.compteur;
            e.journal.push_back(Ecriture{*numero, CleDeChamp{avant.photo->identifier(), i}, ancienne});
            e.conteneur = conteneurDe(*avant.photo);
        }
    }
}

} // namespace Annulations
