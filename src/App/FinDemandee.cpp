// SPDX-License-Identifier: GPL-3.0-or-later
#include "App/FinDemandee.h"

namespace FinDemandee {

namespace {

// Decides what happens to unsaved changes when the session or a signal ends the program. Both
// entry points first finish the input in progress, then save; an empty optional means the save
// succeeded, a number is the count of photos whose changes would be lost. A session may then put
// the question to the user, while a signal only logs the loss and returns a distinct exit status.
std::optional<qsizetype> terminerEtEnregistrer(const Etapes& etapes)
{
    // Comes before the save, so that what was being typed is part of it.
    if (etapes.terminerLaSaisie)
        etapes.terminerLaSaisie();
    return etapes.enregistrer();
}

void journaliserLaPerte(const Etapes& etapes, const QString& cause, qsizetype photos)
{
    if (etapes.journaliser)
        etapes.journaliser(QStringLiteral("Pictavo — %1 : la bibliothèque n'a pas pu être enregistrée, les "
                                          "modifications de %2 photo(s) gardées en mémoire sont perdues")
                               .arg(cause)
                               .arg(photos));
}

} // namespace

Suite pourLaSession(const Etapes& etapes, const std::function<bool()>& interactionPermise)
{
    std::optional<qsizetype> photos = terminerEtEnregistrer(etapes);
    if (!photos)
        return Suite::laisserFinir;
    // Short-circuits: interactionPermise is called only after a failed save, and only when there
    // is a question to ask.
    if (!etapes.demander || !interactionPermise()) {
        journaliserLaPerte(etapes, QStringLiteral("fin de la session sans question possible"), *photos);
        return Suite::laisserFinir;
    }
    for (;;) {
        switch (etapes.demander(*photos)) {
        case ChoixSansEnregistrer::rester: return Suite::annuler;
        case ChoixSansEnregistrer::perdre:
            journaliserLaPerte(etapes, QStringLiteral("fin de la session acceptée sans enregistrement"), *photos);
            return Suite::laisserFinir;
        case ChoixSansEnregistrer::reessayer:
            // A retry saves again without finishing the input a second time; the new count feeds
            // the next question.
            photos = etapes.enregistrer();
            if (!photos)
                return Suite::laisserFinir;
            // Leaves the switch only; the loop then asks again.
            break;
        }
    }
}

int pourUnSignal(const Etapes& etapes, const QString& nom)
{
    const std::optional<qsizetype> photos = terminerEtEnregistrer(etapes);
    if (!photos)
        return 0;
    journaliserLaPerte(etapes, QStringLiteral("fin demandée par %1").arg(nom), *photos);
    return statutSansEnregistrement;
}

} // namespace FinDemandee
