// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Inspector/GroupeInspecteur.h"

#include "Views/Kit/Base/AnneauDeFocus.h"
#include "Views/Kit/Base/Libelles.h"
#include "platform/Defaults/UserDefaults.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

// Stacks a clickable header over a content column and folds that column by animating its maximum
// height. The triangle's click, a left click on the header and the keys all end in setOuvert(),
// which stores the flag, turns the arrow and calls animer(). The flag ouvert_ changes at once,
// while the content catches up: the end of the animation reads ouvert_ to decide whether the
// content stays visible.
GroupeInspecteur::GroupeInspecteur(
    const QString& titre, const QString& cle, bool parDefaut, UserDefaults& defaults, QWidget* parent)
    : QWidget(parent), cle(cle), defaults(defaults), ouvert_(defaults.boolean(cle).value_or(parDefaut)),
      libelle_(new QWidget(this)), triangle_(new QToolButton(libelle_)),
      titre_(nouveauLibelle(titre, StyleDeTexte::callout, QFont::DemiBold, libelle_)), contenu_(new QWidget(this)),
      colonne(new QVBoxLayout(contenu_)), animation(new QVariantAnimation(this))
{
    // Vertically the group never takes more than its size hint, so spare height in the inspector
    // goes elsewhere.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    triangle_->setAutoRaise(true);
    triangle_->setFocusPolicy(Qt::NoFocus);
    triangle_->setArrowType(ouvert_ ? Qt::DownArrow : Qt::RightArrow);
    triangle_->setFixedSize(16, 16);
    auto* ligne = new QHBoxLayout(libelle_);
    ligne->setContentsMargins(0, 2, 0, 2);
    ligne->setSpacing(4);
    ligne->addWidget(triangle_);
    ligne->addWidget(titre_, 1);
    libelle_->setCursor(Qt::PointingHandCursor);
    // The header is the group's place for Tab, before its fields; Space and Return fold it.
    libelle_->setObjectName(QStringLiteral("enteteDuGroupe"));
    libelle_->setFocusPolicy(Qt::TabFocus);
    libelle_->setAccessibleName(titre);
    AnneauDeFocus::entourer(libelle_, 4);
    // The title covers most of the header and receives its own mouse events, so both are filtered;
    // the triangle has its clicked signal instead.
    libelle_->installEventFilter(this);
    titre_->installEventFilter(this);
    connect(triangle_, &QToolButton::clicked, this, &GroupeInspecteur::basculer);

    colonne->setContentsMargins(0, margeDuHaut, 0, margeDuBas);
    colonne->setSpacing(espacement);
    colonne->setAlignment(Qt::AlignTop);

    auto* pile = new QVBoxLayout(this);
    pile->setContentsMargins(0, 0, 0, 0);
    pile->setSpacing(0);
    pile->addWidget(libelle_);
    pile->addWidget(contenu_);
    contenu_->setVisible(ouvert_);

    animation->setDuration(dureeMs);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(animation, &QVariantAnimation::valueChanged, this,
        [this](const QVariant& valeur) { contenu_->setMaximumHeight(valeur.toInt()); });
    // Lifting the cap lets the open content grow with its fields later. Hiding the folded content
    // takes its fields out of the Tab order, which a height of 0 alone would not do.
    connect(animation, &QVariantAnimation::finished, this, [this] {
        contenu_->setMaximumHeight(QWIDGETSIZE_MAX);
        contenu_->setVisible(ouvert_);
    });
}

GroupeInspecteur::~GroupeInspecteur()
{
    // Both labels are deleted by the base class, after this body; without the filter, their last
    // events no longer come to a group partly destroyed.
    libelle_->removeEventFilter(this);
    titre_->removeEventFilter(this);
}

void GroupeInspecteur::ajouter(QWidget* element)
{
    colonne->addWidget(element);
}

void GroupeInspecteur::ajouter(QLayout* elements)
{
    colonne->addLayout(elements);
}

void GroupeInspecteur::setTitre(const QString& titre)
{
    titre_->setText(titre);
    libelle_->setAccessibleName(titre);
}

void GroupeInspecteur::setOuvert(bool ouvert)
{
    // Left on a folded group, or Right on an open one, stops here: nothing is written or animated.
    if (ouvert == ouvert_)
        return;
    ouvert_ = ouvert;
    defaults.set(cle, ouvert);
    triangle_->setArrowType(ouvert_ ? Qt::DownArrow : Qt::RightArrow);
    animer();
}

bool GroupeInspecteur::enMouvement() const
{
    return animation->state() == QAbstractAnimation::Running;
}

void GroupeInspecteur::animer()
{
    // Read before anything changes, so that a toggle halfway continues from the height on screen:
    // reopened at 60 of 200, the content goes from 60 to 200.
    const int hauteurActuelle = contenu_->isVisible() ? contenu_->height() : 0;
    animation->stop();
    // With nothing on screen to animate, the final state is applied directly. It has to be done
    // here, because stop() before the end does not emit finished.
    if (!isVisible()) {
        contenu_->setMaximumHeight(QWIDGETSIZE_MAX);
        contenu_->setVisible(ouvert_);
        return;
    }
    contenu_->setVisible(true);
    // The hint includes the margins: two items of 20 give 8 + 20 + 10 + 20 + 4 = 62.
    const int pleine = contenu_->sizeHint().height();
    animation->setStartValue(hauteurActuelle);
    animation->setEndValue(ouvert_ ? pleine : 0);
    // Capped before the start, so that content just made visible does not appear at full height
    // first.
    contenu_->setMaximumHeight(hauteurActuelle);
    animation->start();
}

bool GroupeInspecteur::eventFilter(QObject* objet, QEvent* evenement)
{
    if ((objet == libelle_ || objet == titre_) && evenement->type() == QEvent::MouseButtonRelease) {
        const auto* souris = static_cast<QMouseEvent*>(evenement);
        if (souris->button() == Qt::LeftButton) {
            basculer();
            // Consumed, since a release on the title passed on to its parent would meet this
            // filter again and toggle the group back.
            return true;
        }
    }
    if (objet == libelle_ && evenement->type() == QEvent::KeyPress) {
        const auto* touche = static_cast<QKeyEvent*>(evenement);
        // Enter on the numeric keypad carries KeypadModifier, which is ignored; with Ctrl, Shift
        // or Alt the keys keep their usual course.
        if ((touche->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            switch (touche->key()) {
            case Qt::Key_Space:
            case Qt::Key_Return:
            case Qt::Key_Enter: basculer(); return true;
            case Qt::Key_Left: setOuvert(false); return true;
            case Qt::Key_Right: setOuvert(true); return true;
            default: break;
            }
        }
    }
    return QWidget::eventFilter(objet, evenement);
}
