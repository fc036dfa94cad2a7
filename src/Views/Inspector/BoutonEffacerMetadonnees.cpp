// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Inspector/BoutonEffacerMetadonnees.h"

#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "Views/Kit/Base/AnneauDeFocus.h"
#include "Views/Kit/Base/Apparence.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Base/StylesDeTexte.h"
#include "Views/Kit/Base/Symboles.h"
#include "Views/Kit/Fenetres/NotificationsPictavo.h"

#include <utility>

BoutonEffacerMetadonnees::BoutonEffacerMetadonnees(QList<std::shared_ptr<Photo>> photos, QWidget* parent)
    : QToolButton(parent), photos(std::move(photos))
{
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setFont(police(StyleDeTexte::callout));
    setCursor(Qt::PointingHandCursor);
    // Its eraser sits at its edge: the focus is a ring around it.
    AnneauDeFocus::entourer(this, 4);
    connect(this, &QToolButton::clicked, this,
        [this] { Q_EMIT NotificationsPictavo::centre().pictavoEffacerMetadonnees(identifiants()); });
    suivreLApparence(
        this, [this] { setIcon(Symboles::icone(QStringLiteral("eraser"), Palette::texteSecondaire(palette()))); });
    ecrire();
}

BoutonEffacerMetadonnees::~BoutonEffacerMetadonnees() = default;

void BoutonEffacerMetadonnees::setPhotos(QList<std::shared_ptr<Photo>> nouvelles)
{
    photos = std::move(nouvelles);
    ecrire();
}

QList<QUuid> BoutonEffacerMetadonnees::identifiants() const
{
    QList<QUuid> ids;
    ids.reserve(photos.size());
    for (const auto& photo : photos)
        ids.append(photo->identifier());
    return ids;
}

void BoutonEffacerMetadonnees::ecrire()
{
    setText(photos.size() < 2
            ? traduire(QStringLiteral("Effacer les métadonnées…"))
            : formaterTraduit(QStringLiteral("Effacer les métadonnées de ces %d photos…"), {photos.size()}));
    setToolTip(traduire(QStringLiteral("Vider toutes les métadonnées de la photo, pour la reprendre de zéro.")));
}
