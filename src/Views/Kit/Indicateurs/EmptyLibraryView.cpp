// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Indicateurs/EmptyLibraryView.h"

#include "Models/Langues/LangueInterface.h"
#include "Views/Kit/Base/Apparence.h"
#include "Views/Kit/Base/Dessin.h"
#include "Views/Kit/Base/Libelles.h"
#include "Views/Kit/Base/Logos.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Base/Symboles.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The prominent button: a flat rounded fill under a white title and symbol. The fill is the accent,
// or its nearest shade under which white reads as text; darker while hovered and pressed, with a
// ring in the focus colour's text (white) inside it while the keyboard's focus is on it, faded when
// disabled.
class BoutonProeminent final : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (!isEnabled())
            p.setOpacity(opaciteInactive);
        const QColor blanc = palette().color(QPalette::HighlightedText);
        QColor fond
            = Palette::lisibleSur(Palette::couleur(CouleurDePalette::accent, this), blanc, Palette::contrasteDuTexte);
        if (isEnabled() && isDown())
            fond = fond.darker(135);
        else if (isEnabled() && underMouse())
            fond = fond.darker(115);
        const QRectF forme = QRectF(rect());
        QPainterPath chemin;
        chemin.addRoundedRect(forme, rayon, rayon);
        p.fillPath(chemin, fond);
        if (focusAuClavier(*this)) {
            p.setPen(QPen(blanc, 2.0));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(forme.adjusted(3, 3, -3, -3), rayon - 3, rayon - 3);
        }
        // The symbol and the title, centred together, 6 points apart.
        const QFontMetrics fm(font());
        const QSize symbole = iconSize();
        const int largeur = symbole.width() + 6 + fm.horizontalAdvance(text());
        const int x = (width() - largeur) / 2;
        p.drawPixmap(
            QRect(QPoint(x, (height() - symbole.height()) / 2), symbole), icon().pixmap(symbole, devicePixelRatioF()));
        p.setPen(blanc);
        p.drawText(QRect(x + symbole.width() + 6, 0, width(), height()), Qt::AlignLeft | Qt::AlignVCenter, text());
    }

    void enterEvent(QEnterEvent* evenement) override
    {
        QPushButton::enterEvent(evenement);
        update();
    }

    void leaveEvent(QEvent* evenement) override
    {
        QPushButton::leaveEvent(evenement);
        update();
    }

private:
    static constexpr qreal rayon = 7;
};

} // namespace

EmptyLibraryView::EmptyLibraryView(std::function<void()> onImport, QWidget* parent)
    : QWidget(parent), titre_(nouveauLibelle({}, StyleDeTexte::title2, QFont::DemiBold)),
      explication_(nouveauLibelle({}, StyleDeTexte::callout)), importer(new BoutonProeminent({}))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* pile = new QVBoxLayout(this);
    pile->setContentsMargins(40, 40, 40, 40);
    pile->setSpacing(24);
    pile->addStretch(1);
    pile->addWidget(new Symbole(84), 0, Qt::AlignHCenter);

    auto* textes = new QVBoxLayout;
    textes->setSpacing(8);
    titre_->setAlignment(Qt::AlignHCenter);
    explication_->setAlignment(Qt::AlignHCenter);
    explication_->setWordWrap(true);
    textes->addWidget(titre_);
    textes->addWidget(explication_);
    pile->addLayout(textes);

    // The prominent, large button: the accent filled, the title and symbol in white.
    importer->setFont(police(StyleDeTexte::body));
    importer->setIconSize(QSize(16, 16));
    importer->setMinimumHeight(32);
    traduireLesTextes();
    pile->addWidget(importer, 0, Qt::AlignHCenter);
    pile->addStretch(1);
    connect(importer, &QPushButton::clicked, this, [onImport = std::move(onImport)] {
        if (onImport)
            onImport();
    });

    suivreLApparence(this, [this] {
        colorerLeTexte(explication_, Palette::texteSecondaire(palette()));
        importer->setIcon(Symboles::icone(u"square.and.arrow.down"_s, palette().color(QPalette::HighlightedText)));
    });
}

void EmptyLibraryView::traduireLesTextes()
{
    titre_->setText(traduire(u"Aucune photo pour le moment"_s));
    explication_->setText(traduire(u"Déposez un dossier de photos dans la fenêtre, ou utilisez le bouton "
                                   u"Importer.\nLes fichiers ne sont pas copiés : Pictavo travaille "
                                   u"directement sur vos originaux."_s));
    importer->setText(traduire(u"Importer des photos"_s));
    importer->setMinimumWidth(
        QFontMetrics(importer->font()).horizontalAdvance(importer->text()) + importer->iconSize().width() + 6 + 2 * 18);
}

void EmptyLibraryView::changeEvent(QEvent* evenement)
{
    if (evenement->type() == QEvent::LanguageChange)
        traduireLesTextes();
    QWidget::changeEvent(evenement);
}
