// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/BarreDeLaGrille.h"

#include "Models/Langues/LangueInterface.h"
#include "Views/Kit/Base/AnneauDeFocus.h"
#include "Views/Kit/Base/BoutonAvecAnneau.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Base/StylesDeTexte.h"
#include "Views/Kit/Base/Symboles.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

#include <cmath>
#include <utility>

namespace {

QPushButton* lien(QWidget* parent)
{
    // Drawn as a link, with the kit's focus ring while the keyboard's focus is on it.
    auto* b = new BoutonAvecAnneau({}, 5, parent);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setFont(police(StyleDeTexte::callout));
    return b;
}

} // namespace

BarreDeLaGrille::BarreDeLaGrille(QWidget* parent)
    : QWidget(parent), compte_(new QLabel(this)), aucun(lien(this)), tout(lien(this)), petit(new QLabel(this)),
      curseur_(new QSlider(Qt::Horizontal, this)), grand(new QLabel(this))
{
    setFixedHeight(hauteur);
    // paintEvent covers the bar with opaque colours: what lies under it is not painted first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    auto* rangee = new QHBoxLayout(this);
    rangee->setContentsMargins(14, 0, 14, 0);
    rangee->setSpacing(14);
    QFont f = police(StyleDeTexte::callout);
    f.setStyleHint(QFont::Monospace, QFont::PreferDefault);
    compte_->setFont(f);
    compte_->setTextInteractionFlags(Qt::NoTextInteraction);
    rangee->addWidget(compte_);
    rangee->addWidget(aucun);
    rangee->addWidget(tout);
    rangee->addStretch(1);
    rangee->addSpacing(8 - 14);
    rangee->addWidget(petit);
    rangee->addWidget(curseur_);
    rangee->addWidget(grand);
    curseur_->setRange(90, 320);
    curseur_->setValue(160);
    // The knob reaches the slider's ends: its focus is a ring around the whole slider.
    AnneauDeFocus::entourer(curseur_, 5);
    connect(aucun, &QPushButton::clicked, this, &BarreDeLaGrille::toutDeselectionner);
    connect(tout, &QPushButton::clicked, this, &BarreDeLaGrille::toutSelectionner);
    connect(curseur_, &QSlider::valueChanged, this, [this](int v) { Q_EMIT tailleChoisie(v); });
    teinter();
    contenuDeLaBarre();
}

QSize BarreDeLaGrille::sizeHint() const
{
    return {800, hauteur};
}

QString BarreDeLaGrille::texteDuCompte(const Contenu& contenu, bool etroite)
{
    if (contenu.enChargement)
        return traduire(QStringLiteral("Chargement des photos…"));
    const int n = contenu.affichees;
    const int c = contenu.selectionneesAffichees;
    if (contenu.selection == 0 || c == 0)
        return formaterTraduit(selonLeNombre(n, QStringLiteral("%d photo"), QStringLiteral("%d photos")), {n});
    QString texte = etroite ? formaterTraduit(QStringLiteral("%d sur %d"), {c, n})
                            : formaterTraduit(selonLeNombre(c, QStringLiteral("%d sélectionné sur %d"),
                                                  QStringLiteral("%d sélectionnés sur %d")),
                                {c, n});
    if (contenu.position)
        texte += entreParentheses(QString::number(*contenu.position));
    return texte;
}

void BarreDeLaGrille::afficher(const Contenu& contenu)
{
    contenu_ = contenu;
    contenuDeLaBarre();
}

void BarreDeLaGrille::contenuDeLaBarre()
{
    const bool e = etroite();
    const bool quelqueChose = contenu_.selection > 0;
    compte_->setText(texteDuCompte(contenu_, e));
    // A button's text set again, even the same, lays out the whole window again.
    for (const auto& [bouton, texte] : {std::pair{aucun, traduire(QStringLiteral("Tout désélectionner"))},
             std::pair{tout, traduire(QStringLiteral("Tout sélectionner"))}})
        if (bouton->text() != texte)
            bouton->setText(texte);
    aucun->setVisible(quelqueChose);
    tout->setVisible(!(quelqueChose && e));
    tout->setEnabled(contenu_.affichees > 0 && contenu_.selectionneesAffichees < contenu_.affichees);
    poserLesSymboles();
    petit->setVisible(!e);
    grand->setVisible(!e);
    curseur_->setFixedWidth(e ? 80 : 110);
    const QSignalBlocker bloque(curseur_);
    curseur_->setValue(static_cast<int>(std::lround(contenu_.taille)));
}

void BarreDeLaGrille::teinter()
{
    const QColor accent = Palette::couleur(CouleurDePalette::accent, this);
    for (auto* b : {aucun, tout}) {
        QPalette p = b->palette();
        p.setColor(QPalette::ButtonText, accent);
        b->setPalette(p);
    }
    poserLesSymboles();
}

void BarreDeLaGrille::poserLesSymboles()
{
    const SymbolesPoses voulus{Palette::texteTertiaire(palette()).rgba(), QFontMetrics(police(StyleDeTexte::caption2)).height(),
        QFontMetrics(police(StyleDeTexte::footnote)).height() + 2, devicePixelRatioF()};
    if (symbolesPoses == voulus)
        return;
    symbolesPoses = voulus;
    const QColor tertiaire = QColor::fromRgba(voulus.couleur);
    petit->setPixmap(Symboles::teinte(QStringLiteral("photo"), voulus.petit, tertiaire, voulus.ratio));
    grand->setPixmap(Symboles::teinte(QStringLiteral("photo.fill"), voulus.grand, tertiaire, voulus.ratio));
}

void BarreDeLaGrille::resizeEvent(QResizeEvent* evenement)
{
    QWidget::resizeEvent(evenement);
    contenuDeLaBarre();
}

void BarreDeLaGrille::changeEvent(QEvent* evenement)
{
    QWidget::changeEvent(evenement);
    if (evenement->type() == QEvent::PaletteChange)
        teinter();
    if (evenement->type() == QEvent::PaletteChange || evenement->type() == QEvent::LanguageChange)
        contenuDeLaBarre();
}

void BarreDeLaGrille::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Palette::couleur(CouleurDePalette::fondSecondaire, this));
    p.fillRect(QRectF(0, 0, width(), 1), Palette::couleur(CouleurDePalette::bordure, this));
}
