// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library/Photos/ValeursParDefaut.h"

#include "Library/Annulations/Annulations.h"
#include "Models/Records/Photo.h"
#include "Models/Reglages/AppSettings.h"
#include "platform/Store/ErreurDeStockage.h"
#include "platform/Store/ModelContext.h"

#include <algorithm>
#include <array>

namespace {

// A photo text property and the default that fills it.
struct Paire {
    QString (Photo::*lire)() const;
    void (Photo::*ecrire)(const QString&);
    QString defaut;
};

bool estVide(const QString& texte)
{
    return texte.trimmed().isEmpty();
}

} // namespace

int appliquerLesValeursParDefaut(const QList<std::shared_ptr<Photo>>& photos, const AppSettings* reglages)
{
    const AppSettings& r = reglages != nullptr ? *reglages : AppSettings::shared();
    const std::array toutes{
        Paire{&Photo::pseudonym, &Photo::setPseudonym, r.defaultPseudonym().trimmed()},
        Paire{&Photo::credit, &Photo::setCredit, r.defaultCredit().trimmed()},
        Paire{&Photo::source, &Photo::setSource, r.defaultSource().trimmed()},
        Paire{&Photo::copyright, &Photo::setCopyright, r.defaultCopyright().trimmed()},
    };
    QList<Paire> paires;
    for (const Paire& paire : toutes)
        if (!paire.defaut.isEmpty())
            paires.push_back(paire);
    if (paires.isEmpty())
        return 0;

    const auto aRemplir = [&](const Photo& photo) {
        return std::any_of(
            paires.cbegin(), paires.cend(), [&](const Paire& paire) { return estVide((photo.*paire.lire)()); });
    };
    QList<std::shared_ptr<Photo>> selection;
    for (const auto& photo : photos)
        if (photo && aRemplir(*photo))
            selection.push_back(photo);

    int changees = 0;
    Annulations::suivre(selection, [&] {
        for (const auto& photo : std::as_const(selection)) {
            bool changee = false;
            for (const Paire& paire : std::as_const(paires))
                if (estVide(((*photo).*paire.lire)())) {
                    ((*photo).*paire.ecrire)(paire.defaut);
                    changee = true;
                }
            if (changee)
                ++changees;
        }
    });
    return changees;
}

void appliquerLesValeursParDefautATout(ModelContext& contexte, const AppSettings* reglages)
{
    QList<std::shared_ptr<Photo>> photos;
    try {
        photos = contexte.fetch<Photo>();
    } catch (const ErreurDeStockage&) {
        return;
    }
    if (appliquerLesValeursParDefaut(photos, reglages) == 0)
        return;
    try {
        contexte.save();
    } catch (const ErreurDeStockage&) {
    }
}

const QString& ValeursParDefautChangees::nom()
{
    static const QString texte = QStringLiteral("ValeursParDefautChangees");
    return texte;
}

ValeursParDefautChangees& ValeursParDefautChangees::centre()
{
    static ValeursParDefautChangees instance;
    return instance;
}

void ValeursParDefautChangees::poster()
{
    Q_EMIT centre().recue();
}
