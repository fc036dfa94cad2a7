// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Inspector/DescriptionDeLaPhoto.h"

#include "Models/Records/Photo.h"
#include "Models/Reglages/AppSettings.h"
#include "Views/Inspector/ColonneDeLignes.h"
#include "Views/Inspector/EditionsDUnePhoto.h"
#include "Views/Inspector/LanguesAffichees.h"
#include "Views/Inspector/LignesDeLangue.h"
#include "Views/Inspector/SuiviDeLaPhotoMontree.h"

#include <QVBoxLayout>

#include <algorithm>

DescriptionDeLaPhoto::DescriptionDeLaPhoto(EditionsDUnePhoto& editions, QWidget* parent)
    : QWidget(parent), editions(editions), photo(editions.photo()), colonne(colonneDeLignes(this, espacement))
{
    suivreLaPhotoMontree(this, editions, photo, [this] { relire(); });
}

DescriptionDeLaPhoto::~DescriptionDeLaPhoto() = default;

QList<MetadataLanguage> DescriptionDeLaPhoto::langues() const
{
    QList<MetadataLanguage> liste;
    for (const LignesDeLangue* bloc : blocs_)
        liste.append(bloc->langue());
    return liste;
}

void DescriptionDeLaPhoto::oublierLesLanguesMontrees()
{
    dejaMontrees_ = {};
    relire();
}

void DescriptionDeLaPhoto::relire()
{
    const QSet<QUuid> cible{photo->identifier()};
    const QList<MetadataLanguage> remplies = photo->languesRemplies();
    QSet<MetadataLanguage> portees(remplies.cbegin(), remplies.cend());
    portees.unite(dejaMontrees_.languesPour(cible));
    const AppSettings& settings = editions.settings();
    const QList<MetadataLanguage> voulues
        = languesAffichees(settings.langueInterface(), settings.metadataLanguage(), portees);

    if (voulues != langues()) {
        // Blocks of languages kept are moved, not rebuilt, so an edit under way goes on.
        QList<LignesDeLangue*> anciens = blocs_;
        blocs_.clear();
        for (const MetadataLanguage langue : voulues) {
            const auto garde = std::find_if(
                anciens.begin(), anciens.end(), [langue](const LignesDeLangue* b) { return b->langue() == langue; });
            LignesDeLangue* bloc = nullptr;
            if (garde != anciens.end()) {
                bloc = *garde;
                anciens.erase(garde);
            } else {
                bloc = new LignesDeLangue(editions, langue, this);
            }
            colonne->removeWidget(bloc);
            colonne->addWidget(bloc);
            blocs_.append(bloc);
        }
        qDeleteAll(anciens);
    }
    const LanguesDejaMontrees::Moment moment{cible, voulues};
    if (dejaMontrees_.pour != moment.cible
        || dejaMontrees_.langues != QSet<MetadataLanguage>(voulues.cbegin(), voulues.cend()))
        dejaMontrees_.retenir(moment);
}
