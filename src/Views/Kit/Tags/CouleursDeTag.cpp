// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Tags/CouleursDeTag.h"

#include "Models/Langues/LangueInterface.h"
#include "Views/Kit/Base/Dessin.h"
#include "Views/Kit/Base/Palette.h"
#include "platform/Observation/SuiviContinu.h"

#include <QHBoxLayout>
#include <QPainter>

// Maps tag colours to the desktop colours and shows them in two ways: a row of swatches to choose
// from and a strip of small dots. In the row, a click stores the value, refreshes the mark on each
// swatch and then emits choixEcrit; calling setChoix directly emits nothing. The strip keeps a
// list of resolved colours that relire rebuilds from the tag names and the tag list. Its size and
// its painting both read that list, so relire has to run after either source changes.
QColor couleur(CouleurDeTag couleurDeTag)
{
    switch (couleurDeTag) {
    case CouleurDeTag::rouge: return Palette::couleur(CouleurSysteme::rouge);
    case CouleurDeTag::orange: return Palette::couleur(CouleurSysteme::orange);
    case CouleurDeTag::jaune: return Palette::couleur(CouleurSysteme::jaune);
    case CouleurDeTag::vert: return Palette::couleur(CouleurSysteme::vert);
    case CouleurDeTag::bleu: return Palette::couleur(CouleurSysteme::bleu);
    case CouleurDeTag::violet: return Palette::couleur(CouleurSysteme::violet);
    case CouleurDeTag::gris: return Palette::couleur(CouleurSysteme::gris);
    }
    // Reached only by a value outside the enumerators; the result is an invalid QColor.
    return {};
}

PastilleDuNuancier::PastilleDuNuancier(std::optional<CouleurDeTag> couleur, QWidget* parent)
    : QAbstractButton(parent), couleur_(couleur)
{
    setFixedSize(cote, cote);
    setObjectName(couleur ? rawValue(*couleur) : QStringLiteral("aucune"));
    const QString nom = couleur ? libelle(*couleur) : traduire(QStringLiteral("Aucune couleur"));
    setToolTip(nom);
    // The swatch shows no text, so the tooltip's wording also serves as its name for assistive
    // tools.
    setAccessibleName(nom);
    repeindreAuSurvol(this);
}

void PastilleDuNuancier::setSelectionnee(bool selectionnee)
{
    selectionnee_ = selectionnee;
    update();
}

bool PastilleDuNuancier::hitButton(const QPoint& position) const
{
    const QPointF centre = QRectF(rect()).center();
    // Measures from the middle of the pixel to the exact centre (12, 12); QRect's own integer
    // centre would be (11, 11). Pixel (0, 12) gives 11.5² + 0.5² = 132.5, within 12² = 144, so it
    // hits; the corner (0, 0) gives 264.5 and misses.
    const QPointF d = QPointF(position) + QPointF(0.5, 0.5) - centre;
    return d.x() * d.x() + d.y() * d.y() <= (cote / 2.0) * (cote / 2.0);
}

void PastilleDuNuancier::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    peindreEtatDeBouton(p, *this, QRectF(rect()), cote / 2.0);
    // Set after the button state is painted, so it applies only to the disc and the selection ring
    // drawn below.
    if (!isEnabled())
        p.setOpacity(opaciteInactive);
    const QPointF centre = QRectF(rect()).center();
    // With sides of 24 and 18, the disc runs from 3 to 21 on both axes.
    const QRectF disque(centre.x() - coteDuDisque / 2.0, centre.y() - coteDuDisque / 2.0, coteDuDisque, coteDuDisque);
    if (couleur_) {
        p.setPen(Qt::NoPen);
        p.setBrush(couleur(*couleur_));
        p.drawEllipse(disque);
    } else {
        // A struck-through empty circle.
        const QColor secondaire = Palette::texteSecondaire(palette());
        p.setPen(QPen(secondaire, 1.0));
        p.setBrush(Qt::NoBrush);
        // Moved in by half the pen's width, so that the 1-point line stays within the disc's 18
        // points.
        p.drawEllipse(disque.adjusted(0.5, 0.5, -0.5, -0.5));
        // The rotation must not outlast the bar, because the selection ring below is placed in
        // unrotated widget coordinates.
        p.save();
        p.translate(centre);
        p.rotate(45);
        p.fillRect(QRectF(-0.5, -7, 1, 14), secondaire);
        p.restore();
    }
    if (selectionnee_) {
        // Inside the focus ring when the keyboard's focus is on the swatch, at the edge otherwise.
        const bool focus = focusAuClavier(*this);
        p.setPen(QPen(Palette::textePrincipal(palette()), focus ? 1.0 : 1.5));
        p.setBrush(Qt::NoBrush);
        // Half the pen lies on each side of the path. At 2.5 with a pen of 1, the ring covers 2 to
        // 3 points from the edge and stops where the disc begins; at 0.75 with a pen of 1.5, it
        // covers 0 to 1.5 and is not clipped.
        const qreal retrait = focus ? 2.5 : 0.75;
        p.drawEllipse(QRectF(rect()).adjusted(retrait, retrait, -retrait, -retrait));
    }
}

NuancierDeTag::NuancierDeTag(std::optional<CouleurDeTag> choix, QWidget* parent) : QWidget(parent)
{
    auto* ligne = new QHBoxLayout(this);
    ligne->setContentsMargins(0, 0, 0, 0);
    ligne->setSpacing(espacement);
    QList<std::optional<CouleurDeTag>> valeurs{std::nullopt};
    for (const CouleurDeTag c : Vocabulaire<CouleurDeTag>::cas)
        valeurs << c;
    for (const auto& valeur : valeurs) {
        auto* pastille = new PastilleDuNuancier(valeur, this);
        connect(pastille, &QAbstractButton::clicked, this, [this, valeur] {
            // The choice is stored before the signal, so a slot that reads choix() already gets
            // the new value.
            setChoix(valeur);
            Q_EMIT choixEcrit(valeur);
        });
        ligne->addWidget(pastille, 0, Qt::AlignVCenter);
        pastilles_ << pastille;
    }
    // Has to come after the loop: setChoix marks the swatches held in pastilles_, which is empty
    // until then.
    setChoix(choix);
}

void NuancierDeTag::setChoix(std::optional<CouleurDeTag> choix)
{
    choix_ = choix;
    for (PastilleDuNuancier* pastille : std::as_const(pastilles_))
        pastille->setSelectionnee(pastille->couleurDeTag() == choix_);
}

QList<CouleurDeTag> couleursDesPastilles(const QStringList& etiquettes, const QHash<QString, CouleurDeTag>& couleurs)
{
    QList<CouleurDeTag> trouvees;
    for (const QString& nom : etiquettes) {
        // A name without a colour is skipped and does not count towards the maximum: one
        // uncoloured tag followed by four coloured ones still gives four dots.
        const auto it = couleurs.constFind(nom);
        if (it == couleurs.cend())
            continue;
        trouvees << *it;
        if (trouvees.size() == PastillesDeTags::maximum)
            break;
    }
    return trouvees;
}

// The tag list is kept by reference, so it must outlive this widget.
PastillesDeTags::PastillesDeTags(const QStringList& etiquettes, ListeDesEtiquettes& liste, QWidget* parent)
    : QWidget(parent), etiquettes(etiquettes), liste(liste)
{
    suivreEnContinu(this, [this] { relire(); });
}

void PastillesDeTags::setEtiquettes(const QStringList& nouvelles)
{
    etiquettes = nouvelles;
    relire();
}

void PastillesDeTags::relire()
{
    couleurs_ = couleursDesPastilles(etiquettes, liste.couleurs());
    // Uses the colours just read, since sizeHint counts them; the fixed size has to be set again
    // whenever their number changes.
    setFixedSize(sizeHint());
    update();
}

QSize PastillesDeTags::sizeHint() const
{
    if (couleurs_.isEmpty())
        return {0, 0};
    // The first dot takes its full 8 points and each further one adds 8 - 3 = 5, so four dots need
    // 8 + 3 * 5 = 23. The empty case returns earlier, as the formula would give 3 for it.
    return {diametre + (int(couleurs_.size()) - 1) * (diametre - chevauchement), diametre};
}

void PastillesDeTags::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor anneau = Palette::couleur(CouleurDePalette::surface, this);
    for (int i = 0; i < couleurs_.size(); ++i) {
        // Dots start at 0, 5, 10 and 15, and each is painted over the right edge of the one
        // before. The ring drawn on its rim keeps neighbours of the same colour apart.
        const QRectF disque(i * (diametre - chevauchement), 0, diametre, diametre);
        p.setPen(Qt::NoPen);
        p.setBrush(couleur(couleurs_[i]));
        p.drawEllipse(disque);
        p.setPen(QPen(anneau, 1.0));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(disque.adjusted(0.5, 0.5, -0.5, -0.5));
    }
}
