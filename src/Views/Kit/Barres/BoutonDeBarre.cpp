// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Barres/BoutonDeBarre.h"

#include "Views/Kit/Base/Dessin.h"
#include "Views/Kit/Base/Palette.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

// The unrolling title: the text on one line, never compressed, with its padding, framed to
// `ouvert` × its measured width from the icon's side, clipped there, and faded by `ouvert`.
class BoutonDeBarre::TitreDeroulant : public QWidget {
public:
    TitreDeroulant(const QString& texte, std::optional<QColor> couleur, bool versLaGauche, QWidget* parent)
        : QWidget(parent), texte(texte), couleur(std::move(couleur)), versLaGauche(versLaGauche)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    }

    // Padding before and after the text: 8 then 6 left of the icon, 6 then 8 right of it.
    [[nodiscard]] int avant() const { return versLaGauche ? 8 : 6; }
    [[nodiscard]] int apres() const { return versLaGauche ? 6 : 8; }
    // The padded text's width, measured again only for a new text or a new font: the layouts ask
    // for it at each step of the unrolling.
    [[nodiscard]] double largeurMesuree() const
    {
        if (largeur < 0)
            largeur = std::ceil(QFontMetricsF(font()).horizontalAdvance(texte)) + avant() + apres();
        return largeur;
    }
    void setTexte(const QString& nouveau)
    {
        texte = nouveau;
        largeur = -1;
        updateGeometry();
        update();
    }

    // The shown part: 1 in full, 0 nothing.
    void montrer(double part)
    {
        visible = part;
        updateGeometry();
        update();
    }

    [[nodiscard]] QSize sizeHint() const override
    {
        return {int(std::ceil(visible * largeurMesuree())), fontMetrics().height()};
    }
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void changeEvent(QEvent* evenement) override
    {
        if (evenement->type() == QEvent::FontChange)
            largeur = -1;
        QWidget::changeEvent(evenement);
    }

    void paintEvent(QPaintEvent*) override
    {
        if (visible <= 0)
            return;
        QPainter peintre(this);
        peintre.setClipRect(rect());
        peintre.setOpacity(isEnabled() ? visible : visible * opaciteInactive);
        peintre.setPen(couleur.value_or(Palette::textePrincipal(palette())));
        // Aligned on the icon's side: the right edge left of the icon, the left edge right of it.
        const int pleine = int(std::ceil(largeurMesuree()));
        const int gauche = versLaGauche ? width() - pleine : 0;
        peintre.drawText(QRect(gauche + avant(), 0, pleine - avant() - apres(), height()),
            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, texte);
    }

private:
    QString texte;
    std::optional<QColor> couleur;
    bool versLaGauche;
    double visible = 0;
    mutable double largeur = -1;
};

BoutonDeBarre::BoutonDeBarre(const QString& titre, std::optional<QColor> couleurDuTitre, bool toujoursOuvert,
    bool nomAGauche, std::function<void()> action, QWidget* icone, QWidget* parent)
    : QAbstractButton(parent), toujoursOuvert_(toujoursOuvert), icone_(icone),
      titre_(new TitreDeroulant(titre, std::move(couleurDuTitre), nomAGauche, this)),
      animation_(new QVariantAnimation(this))
{
    setText(titre);
    setAccessibleName(titre);
    icone_->setParent(this);
    icone_->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto* rangee = new QHBoxLayout(this);
    rangee->setContentsMargins(0, 0, 0, 0);
    rangee->setSpacing(0);
    // The button is always as wide as its icon and the shown part of its title.
    rangee->setSizeConstraint(QLayout::SetFixedSize);
    if (nomAGauche)
        rangee->addWidget(titre_, 0, Qt::AlignVCenter);
    rangee->addWidget(icone_, 0, Qt::AlignVCenter);
    if (!nomAGauche)
        rangee->addWidget(titre_, 0, Qt::AlignVCenter);

    animation_->setDuration(dureeDuDeroulement);
    animation_->setEasingCurve(QEasingCurve::OutCubic);
    connect(animation_, &QVariantAnimation::valueChanged, this,
        [this](const QVariant& valeur) { poserOuvert(valeur.toDouble()); });
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action)
            action();
    });

    mesurer();
    titre_->montrer(toujoursOuvert_ ? 1.0 : 0.0);
}

void BoutonDeBarre::setTitre(const QString& titre)
{
    if (titre == text())
        return;
    setText(titre);
    setAccessibleName(titre);
    titre_->setTexte(titre);
    mesurer();
}

void BoutonDeBarre::paintEvent(QPaintEvent*)
{
    // The icon and the title draw themselves over the button's hover, pressed and focus looks.
    QPainter peintre(this);
    peindreEtatDeBouton(peintre, *this, QRectF(rect()), 6);
}

void BoutonDeBarre::enterEvent(QEnterEvent* evenement)
{
    QAbstractButton::enterEvent(evenement);
    update();
    if (!toujoursOuvert_)
        deroulerVers(1);
}

void BoutonDeBarre::leaveEvent(QEvent* evenement)
{
    QAbstractButton::leaveEvent(evenement);
    update();
    if (!toujoursOuvert_)
        deroulerVers(0);
}

void BoutonDeBarre::changeEvent(QEvent* evenement)
{
    QAbstractButton::changeEvent(evenement);
    if (evenement->type() == QEvent::FontChange)
        mesurer();
}

void BoutonDeBarre::deroulerVers(double cible)
{
    animation_->stop();
    animation_->setStartValue(ouvert_);
    animation_->setEndValue(cible);
    animation_->start();
}

void BoutonDeBarre::poserOuvert(double valeur)
{
    ouvert_ = valeur;
    titre_->montrer(valeur);
}

void BoutonDeBarre::mesurer()
{
    largeurTexte_ = titre_->largeurMesuree();
    titre_->updateGeometry();
}

QWidget* BoutonDeBarre::titreDeroulant() const
{
    return titre_;
}
