// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/MainWindow/Presentation/FenetreDApercu.h"

#include "Library/Vignettes/CacheDeVignettes.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "Models/Texte/NomDeFichierAffiche.h"
#include "Views/Browsing/PreviewLoader.h"
#include "Views/Kit/Base/Libelles.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/MainWindow/RootView.h"

#include <QCoro/QCoroFuture>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// The image, centred on the thumbnails' backdrop.
class Toile : public QWidget {
public:
    // Keeps a reference, not a copy: the dialog replaces its `image_` and calls update() to show
    // another picture, and that image must exist whenever the canvas paints.
    explicit Toile(const QImage& image) : image(image) { setMinimumSize(320, 240); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter peintre(this);
        peintre.fillRect(rect(), Palette::couleur(CouleurDePalette::fondDeVignette, this));
        // The backdrop is already painted, so a picture not yet loaded leaves it plain.
        if (image.isNull())
            return;
        // Scaled down to fit, never up.
        QSizeF taille = image.deviceIndependentSize();
        if (taille.width() > width() || taille.height() > height())
            taille.scale(size(), Qt::KeepAspectRatio);
        // In a canvas of 900 by 600, an image of 400 by 300 keeps its size at (250, 150), while
        // one of 1800 by 1200 is reduced to fill it.
        const QRectF cadre(QPointF((width() - taille.width()) / 2, (height() - taille.height()) / 2), taille);
        peintre.setRenderHint(QPainter::SmoothPixmapTransform);
        peintre.drawImage(cadre, image);
    }

private:
    const QImage& image;
};

} // namespace

FenetreDApercu::FenetreDApercu(RootView& etat, PhotoDe photoDe, QWidget* parent)
    : QDialog(parent), etat(etat), photoDe(std::move(photoDe)), nom_(nouveauLibelle({}, StyleDeTexte::headline)),
      position_(nouveauLibelle({}, StyleDeTexte::caption)), toile(new Toile(image_))
{
    setWindowFlag(Qt::Tool);
    setModal(false);
    resize(900, 680);
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 8);
    colonne->setSpacing(6);
    colonne->addWidget(toile, 1);
    nom_->setAlignment(Qt::AlignHCenter);
    position_->setAlignment(Qt::AlignHCenter);
    colonne->addWidget(nom_);
    colonne->addWidget(position_);
    // The list is followed too, because a new list can change the position shown for the same
    // picture.
    connect(&etat, &RootView::change, this, [this](RootView::Champ champ) {
        if (champ == RootView::Champ::apercu || champ == RootView::Champ::apercuListe)
            suivre();
    });
    suivre();
}

FenetreDApercu::~FenetreDApercu() = default;

void FenetreDApercu::suivre()
{
    const auto& apercu = etat.apercu();
    if (!apercu) {
        chargement.reset();
        // Forgotten so that opening the same picture again loads it anew.
        montre.reset();
        hide();
        return;
    }
    const auto& liste = etat.apercuListe();
    const qsizetype ici = positionDe(*apercu);
    // Positions are shown from 1: index 0 of 5 reads "1 sur 5". A single picture, or one outside
    // the list, shows no position.
    position_->setText(
        ici < 0 || liste.size() < 2 ? QString() : formaterTraduit(u"%d sur %d"_s, {ici + 1, liste.size()}));
    // A change of the list alone also comes here and must not reload the picture.
    if (montre != apercu)
        montrer(*apercu);
    // Done just when the window is hidden, so paging does not raise it or take the focus again.
    if (!isVisible()) {
        show();
        raise();
        activateWindow();
    }
}

// Clears the old picture first, so that it does not stay under the new name, then shows the cached
// thumbnail until charger has the preview. Without a photo for the URL, the name stands over a
// plain backdrop.
void FenetreDApercu::montrer(const QUrl& url)
{
    montre = url;
    nom_->setText(nomDeFichierAffiche(url.fileName()));
    setWindowTitle(nomDeFichierAffiche(url.fileName()));
    image_ = QImage();
    chargement.reset();
    if (const auto photo = photoDe ? photoDe(url) : nullptr) {
        if (const auto vignette = CacheDeVignettes::partage().cached(*photo))
            image_ = *vignette;
        chargement.emplace([this, photo](std::stop_token jeton) { return charger(photo, std::move(jeton)); });
    }
    toile->update();
}

// The parameters are taken by value because the coroutine's frame must hold the photo and the
// token across the wait.
QCoro::Task<void> FenetreDApercu::charger(std::shared_ptr<Photo> photo, std::stop_token jeton)
{
    const QUuid id = photo->identifier();
    if (const auto enMemoire = PreviewLoader::partage().cached(id, cote)) {
        image_ = *enMemoire;
        toile->update();
        co_return;
    }
    auto futur = PreviewLoader::partage().image(id, photo->imageURL().toLocalFile(), cote);
    const std::optional<QImage> rendu = co_await futur;
    // Another picture may have been asked for during the wait, and this one would then appear
    // under the wrong name. A failed load leaves the thumbnail in place.
    if (jeton.stop_requested() || !rendu)
        co_return;
    image_ = *rendu;
    toile->update();
}

// Changes just the state; suivre then shows the result. Paging stops at the ends: from index 4 of
// 5, a step of 1 gives 5, brought back to 4. A picture outside the list leads to the first one.
void FenetreDApercu::feuilleter(int pas)
{
    const auto& liste = etat.apercuListe();
    if (liste.isEmpty() || !etat.apercu())
        return;
    const qsizetype ici = positionDe(*etat.apercu());
    const qsizetype cible = std::clamp<qsizetype>(ici < 0 ? 0 : ici + pas, 0, liste.size() - 1);
    etat.setApercu(liste[cible]);
}

// From place 7 it tries 7, 8, then 6 before searching the whole list, so a URL listed twice
// resolves to the nearby occurrence. A failed search stores -1, which is why each candidate is
// checked against the bounds.
qsizetype FenetreDApercu::positionDe(const QUrl& url)
{
    // Paging moves one place at a time: the neighbours of the last place are looked at first.
    const auto& liste = etat.apercuListe();
    for (const qsizetype pres : {place, place + 1, place - 1}) {
        if (pres >= 0 && pres < liste.size() && liste[pres] == url)
            return place = pres;
    }
    return place = liste.indexOf(url);
}

void FenetreDApercu::keyPressEvent(QKeyEvent* evenement)
{
    switch (evenement->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up: feuilleter(-1); return;
    case Qt::Key_Right:
    case Qt::Key_Down: feuilleter(1); return;
    case Qt::Key_Space:
    case Qt::Key_Escape: reject(); return;
    default: QDialog::keyPressEvent(evenement);
    }
}

// Clearing the preview keeps the state in step with the hidden window and, through suivre, drops
// the load in progress.
void FenetreDApercu::reject()
{
    QDialog::reject();
    etat.setApercu(std::nullopt);
}

void FenetreDApercu::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), Palette::couleur(CouleurDePalette::fond, this));
}
