// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/PhotoCell.h"

#include "Metadata/FormationDuTexte.h"
#include "Models/Formats/FormateurDeDate.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "Models/Reglages/AppSettings.h"
#include "Models/Texte/NomDeFichierAffiche.h"
#include "Models/Vocabulaires/MetadataLanguage.h"
#include "Models/Vocabulaires/PhotoStatus.h"
#include "Views/Browsing/DessinDeVignette.h"
#include "Views/Browsing/PhotoThumbnail.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Base/StylesDeTexte.h"
#include "Views/Kit/Base/Symboles.h"
#include "Views/Kit/Indicateurs/StatusBadge.h"
#include "Views/Kit/Tags/CouleursDeTag.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStaticText>
#include <QWidget>

#include <cmath>
#include <memory>

namespace {

constexpr double margeDesBadges = 5;
constexpr double espacementDesBadges = 3;

QFont policeDuFormat()
{
    QFont f;
    f.setPointSizeF(8);
    f.setBold(true);
    return f;
}

QFont policeDuManquant()
{
    QFont f;
    f.setPointSizeF(9);
    return f;
}

// The metrics of a font, made once per font (a handful: the cells' few styles at the current text
// size) rather than at each cell painted. The table lives to the end of the process, as the badges
// below (no font outlives the application object's destruction). Main thread.
const QFontMetricsF& mesures(const QFont& police)
{
    static auto* const faites = new QHash<QFont, QFontMetricsF>;
    auto trouvee = faites->constFind(police);
    if (trouvee == faites->cend()) {
        if (faites->size() >= 32)
            faites->clear();
        trouvee = faites->insert(police, QFontMetricsF(police));
    }
    return *trouvee;
}

// `texte` elided to `largeur` in `police` and laid out, kept from one paint to the next: a repaint
// of the same cells (a selection, a thumbnail arriving, a filter chosen again) neither elides nor
// shapes their captions again. The key holds all that the result depends on, so a photo renamed or
// a font changed finds another entry. Main thread.
const QStaticText& ligneElidee(const QString& texte, const QFont& police, Qt::TextElideMode mode, double largeur)
{
    static auto* const faites = new QHash<QString, QStaticText>;
    const QString cle = police.key() + u'\x1f' + QString::number(int(mode)) + u'\x1f'
        + QString::number(qRound(largeur * 64)) + u'\x1f' + texte;
    auto trouvee = faites->constFind(cle);
    if (trouvee == faites->cend()) {
        // Enough for several screens of cells; the oldest go all at once.
        if (faites->size() >= 4096)
            faites->clear();
        QStaticText ligne(mesures(police).elidedText(texte, mode, largeur));
        ligne.setTextFormat(Qt::PlainText);
        ligne.prepare(QTransform(), police);
        trouvee = faites->insert(cle, ligne);
    }
    return *trouvee;
}

// `texte` in `police` (the painter's) on one line at the left of `cadre`, centred in its height as
// drawText draws it with AlignLeft | AlignVCenter, elided to the frame's width.
void dessinerUneLigne(
    QPainter& peintre, const QRectF& cadre, const QString& texte, const QFont& police, Qt::TextElideMode mode)
{
    const QStaticText& ligne = ligneElidee(texte, police, mode, cadre.width());
    peintre.drawStaticText(QPointF(cadre.left(), cadre.top() + (cadre.height() - ligne.size().height()) / 2), ligne);
}

// One badge widget per state and size, reused to measure and to paint; kept for the life of the
// process and never destroyed (a widget must not outlive the application object's destruction).
// The table stays reachable from its static pointer to the end.
StatusBadge& badgeDe(PhotoStatus statut, bool compact)
{
    static auto* badges = new QHash<int, StatusBadge*>;
    auto*& b = (*badges)[static_cast<int>(statut) * 2 + (compact ? 1 : 0)];
    if (!b)
        b = new StatusBadge(statut, compact);
    return *b;
}

int cleDuBadge(PhotoStatus statut, bool compact)
{
    return (static_cast<int>(langueCourante()) * 16 + static_cast<int>(statut)) * 2 + (compact ? 1 : 0);
}

// Measured once per language, state and size (the label follows the interface language).
QSizeF tailleDuBadge(PhotoStatus statut, bool compact)
{
    static QHash<int, QSize> tailles;
    const int cle = cleDuBadge(statut, compact);
    auto trouvee = tailles.constFind(cle);
    if (trouvee == tailles.cend()) {
        StatusBadge& badge = badgeDe(statut, compact);
        badge.setStatus(statut);
        trouvee = tailles.insert(cle, badge.sizeHint());
    }
    return *trouvee;
}

// The badge as an image, made once per language, state, size and pixel ratio.
const QPixmap& imageDuBadge(PhotoStatus statut, bool compact, qreal ratio)
{
    static QHash<QPair<int, qreal>, QPixmap> images;
    const QPair<int, qreal> cle{cleDuBadge(statut, compact), ratio};
    auto trouvee = images.constFind(cle);
    if (trouvee == images.cend()) {
        StatusBadge& badge = badgeDe(statut, compact);
        const QSize taille = tailleDuBadge(statut, compact).toSize();
        badge.resize(taille);
        QPixmap image(taille * ratio);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        badge.render(&image, {}, {}, QWidget::DrawChildren);
        trouvee = images.insert(cle, image);
    }
    return *trouvee;
}

QSizeF tailleDuFormat(const Photo& photo)
{
    const QFontMetricsF& fm = mesures(policeDuFormat());
    return {fm.horizontalAdvance(photo.formatLabel()) + 8, fm.height() + 4};
}

double coteDuManquant()
{
    return mesures(policeDuManquant()).height() + 6;
}

double coinDe(double hauteur)
{
    return std::min(hauteur * 0.06, 8.0);
}

MetadataLanguage langueDesMetadonnees()
{
    switch (langueCourante()) {
    case LangueInterface::francais: return MetadataLanguage::francais;
    case LangueInterface::anglais: return MetadataLanguage::anglais;
    case LangueInterface::allemand: return MetadataLanguage::allemand;
    case LangueInterface::espagnol: return MetadataLanguage::espagnol;
    case LangueInterface::chinois: return MetadataLanguage::chinois;
    }
    return MetadataLanguage::francais;
}

} // namespace

PhotoStatus PhotoCell::statut(const Photo& photo)
{
    return depuisRawValue<PhotoStatus>(photo.statusRaw()).value_or(PhotoStatus::aTraiter);
}

PhotoCell::Badges PhotoCell::badges(const Photo& photo, double largeur)
{
    const PhotoStatus s = statut(photo);
    const bool avecStatut = s != PhotoStatus::pret;
    const bool avecFormat = photo.isRaw() || photo.hasCompanion();
    const bool manquant = photo.fileIsMissing();
    const auto rangee = [&](bool compact, bool format) {
        Badges b;
        b.compact = compact;
        b.format = format && avecFormat;
        b.manquant = manquant;
        if (avecStatut)
            b.statut = s;
        double w = 0;
        double h = 0;
        int n = 0;
        const auto ajouter = [&](QSizeF t) {
            w += t.width() + (n++ > 0 ? espacementDesBadges : 0);
            h = std::max(h, t.height());
        };
        if (b.statut)
            ajouter(tailleDuBadge(s, compact));
        if (b.format)
            ajouter(tailleDuFormat(photo));
        if (manquant)
            ajouter({coteDuManquant(), coteDuManquant()});
        b.taille = {w + 2 * margeDesBadges, h + 2 * margeDesBadges};
        return b;
    };
    const bool compactLarge = largeur < 130 || s == PhotoStatus::exporte;
    for (const auto& [compact, format] : {std::pair{compactLarge, true}, {true, true}, {true, false}}) {
        const Badges b = rangee(compact, format);
        if (b.taille.width() <= largeur)
            return b;
    }
    Badges seul;
    seul.compact = true;
    if (avecStatut) {
        seul.statut = s;
        const QSizeF t = tailleDuBadge(s, true);
        seul.taille = {t.width() + 2 * margeDesBadges, t.height() + 2 * margeDesBadges};
    }
    return seul;
}

QString PhotoCell::commeEcrit(const QString& texte, const ReglesDeTexte& regles)
{
    return preparerTexte(texte, regles);
}

QString PhotoCell::resume(const Photo& photo)
{
    return resume(photo, AppSettings::shared().sanitizeRules());
}

QString PhotoCell::infobulle(const Photo& photo)
{
    return nomDeFichierAffiche(photo.fileName()) + u'\n' + resume(photo);
}

QString PhotoCell::resume(const Photo& photo, const ReglesDeTexte& regles)
{
    if (const auto c = photo.captionWithFallback(langueDesMetadonnees()); c && !c->isEmpty())
        return commeEcrit(*c, regles);
    if (photo.hasLocation())
        return commeEcrit(photo.locationText(), regles);
    if (!photo.dateTaken())
        return traduire(QStringLiteral("Aucune métadonnée"));
    QString texte = formateurDeDate(StyleDeDate::moyen, StyleDeDate::aucun).texte(*photo.dateTaken());
    if (photo.dateIsUncertain())
        texte += traduire(QStringLiteral(" (à vérifier)"));
    return texte;
}

QString PhotoCell::descriptionAccessible(const Photo& photo)
{
    QStringList parties{nomDeFichierAffiche(photo.fileName()), libelle(statut(photo))};
    if (photo.fileIsMissing())
        parties.append(traduire(QStringLiteral("Fichier introuvable")));
    return parties.join(QStringLiteral(", "));
}

double PhotoCell::hauteurDesLegendes()
{
    const QFontMetricsF nom(police(StyleDeTexte::caption, QFont::Medium));
    const QFontMetricsF resume(police(StyleDeTexte::caption2));
    return 5 + std::ceil(std::max<double>(nom.height(), 8)) + 1 + std::ceil(resume.height());
}

void PhotoCell::peindre(QPainter& peintre, const QRectF& cadre, const Photo& photo, const PhotoThumbnail* vignette,
    const Etat& etat, const QWidget* vue)
{
    const double legende = etat.avecLegendes ? etat.legende : 0;
    const double h = cadre.height() - 10 - legende;
    const double w = cadre.width() - 10;
    const QRectF image(cadre.left() + 5, cadre.top() + 5, w, h);
    const double r = coinDe(h);
    const QColor accent = Palette::couleur(CouleurDePalette::accent, vue);
    peintre.save();
    peintre.setRenderHint(QPainter::Antialiasing);

    // Background: the selected state, in the opaque colour the soft accent shows over the grid's
    // surface (a translucent fill of a cell costs the raster engine threads of its own).
    if (etat.selectionnee) {
        QPainterPath fond;
        fond.addRoundedRect(cadre, r + 3, r + 3);
        peintre.fillPath(fond,
            etat.avecLegendes ? Palette::superposee(
                Palette::couleur(CouleurDePalette::accentDoux, vue), Palette::couleur(CouleurDePalette::surface, vue))
                              : accent);
    }

    // The thumbnail, clipped to its rounded frame, with a hairline when not selected.
    QPainterPath forme;
    forme.addRoundedRect(image, r, r);
    peintre.save();
    peintre.setClipPath(forme);
    if (vignette)
        dessinerLaVignette(peintre, image, *vignette, vue);
    else
        remplirParBandes(peintre, image, Palette::couleur(CouleurDePalette::fondDeVignette, vue));
    peintre.restore();
    if (!etat.selectionnee) {
        peintre.setPen(QPen(Palette::couleur(CouleurDePalette::bordure, vue), 0.5));
        peintre.setBrush(Qt::NoBrush);
        peintre.drawRoundedRect(image.adjusted(0.25, 0.25, -0.25, -0.25), r, r);
    }

    // Badges, top left of the thumbnail.
    const Badges b = badges(photo, w);
    double x = image.left() + margeDesBadges;
    const double milieu = image.top() + b.taille.height() / 2;
    if (b.statut) {
        const QSizeF t = tailleDuBadge(*b.statut, b.compact);
        peintre.drawPixmap(QPointF(x, milieu - t.height() / 2.0),
            imageDuBadge(*b.statut, b.compact, vue ? vue->devicePixelRatioF() : 1.0));
        x += t.width() + espacementDesBadges;
    }
    if (b.format) {
        const QSizeF t = tailleDuFormat(photo);
        const QRectF capsule(x, milieu - t.height() / 2, t.width(), t.height());
        QColor fond = Palette::couleur(CouleurDePalette::badgeNeutre, vue);
        fond.setAlphaF(0.9f);
        peintre.setPen(Qt::NoPen);
        peintre.setBrush(fond);
        peintre.drawRoundedRect(capsule, t.height() / 2, t.height() / 2);
        peintre.setFont(policeDuFormat());
        peintre.setPen(Palette::couleur(CouleurDePalette::texteDeBadge, vue));
        peintre.drawText(capsule, Qt::AlignCenter, photo.formatLabel());
        x += t.width() + espacementDesBadges;
    }
    if (b.manquant) {
        const double c = coteDuManquant();
        const QRectF rond(x, milieu - c / 2, c, c);
        peintre.setPen(Qt::NoPen);
        peintre.setBrush(Palette::couleur(CouleurDePalette::badgeOrange, vue));
        peintre.drawEllipse(rond);
        const int cote = static_cast<int>(c - 6);
        peintre.drawPixmap(rond.adjusted(3, 3, -3, -3).toRect(),
            Symboles::teinte(QStringLiteral("questionmark.folder.fill"), cote,
                Palette::couleur(CouleurDePalette::texteDeBadge, vue), vue ? vue->devicePixelRatioF() : 1.0));
    }

    // Captions: the name with the tag dots, then the summary.
    if (etat.avecLegendes) {
        const QPalette& palette = vue ? vue->palette() : QPalette();
        double y = image.bottom() + 5;
        const QFont policeDuNom = police(StyleDeTexte::caption, QFont::Medium);
        const QFontMetricsF& fmNom = mesures(policeDuNom);
        const double hauteurDuNom = std::ceil(std::max<double>(fmNom.height(), 8));
        double xNom = image.left();
        static PastillesDeTags* pastilles = nullptr;
        if (!photo.etiquettes().isEmpty()) {
            if (!pastilles)
                pastilles = new PastillesDeTags({});
            pastilles->setEtiquettes(photo.etiquettes());
            const QSize t = pastilles->sizeHint();
            if (!t.isEmpty()) {
                pastilles->resize(t);
                peintre.save();
                peintre.translate(xNom, y + (hauteurDuNom - t.height()) / 2);
                pastilles->render(&peintre, {}, {}, QWidget::DrawChildren);
                peintre.restore();
                xNom += t.width() + 4;
            }
        }
        peintre.setFont(policeDuNom);
        peintre.setPen(etat.selectionnee ? accent : Palette::textePrincipal(palette));
        const QRectF nom(xNom, y, std::max(image.right() - xNom, 0.0), hauteurDuNom);
        dessinerUneLigne(peintre, nom, nomDeFichierAffiche(photo.fileName()), policeDuNom, Qt::ElideMiddle);
        y += hauteurDuNom + 1;
        const QFont policeDuResume = police(StyleDeTexte::caption2);
        const QFontMetricsF& fmResume = mesures(policeDuResume);
        peintre.setFont(policeDuResume);
        peintre.setPen(etat.selectionnee ? Palette::avecAlpha(accent, 0.8f) : Palette::texteSecondaire(palette));
        const QRectF ligne(image.left(), y, w, std::ceil(fmResume.height()));
        dessinerUneLigne(peintre, ligne, resume(photo), policeDuResume, Qt::ElideRight);
    }
    peintre.restore();
}
