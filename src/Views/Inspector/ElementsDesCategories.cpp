// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Inspector/ElementsDesCategories.h"

#include "Models/Langues/LangueInterface.h"
#include "Models/Referentiels/MediaTopics.h"

#include <QSet>

namespace {

// The topic's label in the current interface language, first letter in upper case.
QString libelleDe(const MediaTopics::Sujet& sujet)
{
    // A view on the topic's own text; it is copied to a QString only for the capital letter.
    QStringView libelle;
    switch (langueCourante()) {
    case LangueInterface::francais: libelle = sujet.fr; break;
    case LangueInterface::anglais: libelle = sujet.en; break;
    case LangueInterface::allemand: libelle = sujet.de; break;
    case LangueInterface::espagnol: libelle = sujet.es; break;
    case LangueInterface::chinois: libelle = sujet.zh; break;
    }
    return premiereLettreEnMajuscule(libelle.toString());
}

} // namespace

QList<ElementDeMenuDiffere> elementsDesCategories(
    const QString& vide, const std::optional<QString>& sousCategoriesDe, const QString& valeur)
{
    QList<ElementDeMenuDiffere> elements{ElementDeMenuDiffere::choix(QString(), vide)};
    // Remembers the codes really offered, for the test on `valeur` at the end.
    QSet<QString> offerts;
    const auto offrir = [&](const MediaTopics::Sujet& sujet) {
        const QString code = sujet.id();
        offerts.insert(code);
        elements.append(ElementDeMenuDiffere::choix(code, libelleDe(sujet)));
    };
    const auto& parCode = MediaTopics::parCode();
    // No code at all lists the first-level topics. A sub-topic's code has a parent, so it fails
    // the next test and gets the full sectioned list.
    if (!sousCategoriesDe) {
        for (const MediaTopics::Sujet& racine : MediaTopics::racines())
            offrir(racine);
    } else if (const auto racine = parCode.constFind(*sousCategoriesDe);
               racine != parCode.cend() && racine->parent.isEmpty()) {
        for (const MediaTopics::Sujet& enfant : MediaTopics::enfants(*sousCategoriesDe))
            offrir(enfant);
    } else {
        for (const MediaTopics::Sujet& racine : MediaTopics::racines()) {
            // The section title bypasses offrir, so a first-level code is not counted as offered
            // here; if it is the current value, it is added at the end.
            elements.append(ElementDeMenuDiffere::section(libelleDe(racine)));
            for (const MediaTopics::Sujet& enfant : MediaTopics::enfants(racine.id()))
                offrir(enfant);
        }
    }
    // Without this entry a stored code outside the list would have no line to show as selected.
    if (!valeur.isEmpty() && !offerts.contains(valeur))
        elements.append(ElementDeMenuDiffere::choix(valeur, MediaTopics::libelle(valeur)));
    return elements;
}
