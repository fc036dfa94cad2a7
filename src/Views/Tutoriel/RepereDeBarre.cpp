// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Tutoriel/RepereDeBarre.h"

#include "Models/Langues/LangueInterface.h"
#include "Models/Traductions/TablesDeTraduction.h"
#include "Views/Kit/Barres/BoutonDeBarre.h"
#include "Views/Kit/Champs/ChampDeRecherche.h"
#include "Views/MainWindow/AncresDuTutoriel.h"
#include "Views/Tutoriel/AnneauDeBarre.h"

#include <QAccessible>
#include <QPointer>
#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace {

// Finds the bar element of a tutorial step and frames it. `placerAnneau` removes the old ring,
// gets the element from `cibleDansLaBarre` and puts a new ring on that element's window.
// `cibleDansLaBarre` tries the anchors, then either the label through `boutonAuLibelle` or, for
// the search step, the scan of `chercherChampDeRecherche`. The only state kept between calls is
// this guarded pointer to the ring, which turns null by itself if the window destroys the ring
// first.
QPointer<AnneauDeBarre>& anneauCourant()
{
    static QPointer<AnneauDeBarre> courant;
    return courant;
}

QString texte(std::u16string_view vue)
{
    // The length is passed because a view need not end with a null character.
    return QString::fromUtf16(vue.data(), static_cast<qsizetype>(vue.size()));
}

bool estAffiche(const QWidget* widget)
{
    return widget != nullptr && widget->isVisible();
}

bool estUnChampDeRecherche(QWidget* widget)
{
    // The class name is compared as text, so that widgets of classes not declared here can match
    // too.
    const QString classe = QString::fromLatin1(widget->metaObject()->className());
    if (qobject_cast<ChampDeRecherche*>(widget) != nullptr || classe.contains(u"SearchField"_s))
        return true;
    if (classe.contains(u"Search"_s)) {
        // A class name with "Search" alone could also be a button's, so the accessible role has to
        // confirm that text can be typed in it.
        if (QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(widget);
            interface != nullptr && interface->role() == QAccessible::EditableText)
            return true;
    }
    const QString nom = widget->accessibleName();
    return nom == u"Search"_s || nom == u"Rechercher"_s;
}

void parcourir(QWidget* widget, QWidget*& garde, double& aireGardee)
{
    // A hidden field, or one in a hidden part, is not the bar's.
    if (widget->isHidden())
        return;
    if (estUnChampDeRecherche(widget)) {
        const double aire = double(widget->width()) * double(widget->height());
        // With equal areas the first field found stays: 200 × 30 replaces 150 × 30, but not
        // another 200 × 30.
        if (aire > 0 && (garde == nullptr || aire > aireGardee)) {
            garde = widget;
            aireGardee = aire;
        }
    }
    for (QObject* enfant : widget->children()) {
        // A dialog or menu parented to a widget is a window of its own, not a part of the one
        // scanned.
        if (auto* sous = qobject_cast<QWidget*>(enfant); sous != nullptr && !sous->isWindow())
            parcourir(sous, garde, aireGardee);
    }
}

} // namespace

namespace RepereDeBarre {

std::optional<QString> libelleDeBarre(EtapeTutoriel etape)
{
    switch (etape) {
    case EtapeTutoriel::importer: return traduire(u"Importer"_s);
    case EtapeTutoriel::analyser: return traduire(u"Analyser"_s);
    case EtapeTutoriel::traduire: return traduire(u"Traduire"_s);
    case EtapeTutoriel::exporter: return traduire(u"Exporter"_s);
    case EtapeTutoriel::corbeille: return traduire(u"Retirer"_s);
    case EtapeTutoriel::supprimer: return traduire(u"Supprimer"_s);
    case EtapeTutoriel::reglages: return traduire(u"Réglages"_s);
    default: return std::nullopt;
    }
}

QSet<QString> enFrancais(const QString& libelle)
{
    // Starting with the label itself keeps the search working for a label that is already French
    // or is in no table.
    QSet<QString> francais{libelle};
    for (LangueInterface langue :
        {LangueInterface::anglais, LangueInterface::allemand, LangueInterface::espagnol, LangueInterface::chinois}) {
        // The tables are read to their end, since a first match may not be the only one.
        for (const PaireDeTraduction& ligne : Traductions::lignesDe(langue)) {
            if (texte(ligne.traduction) == libelle)
                francais.insert(texte(ligne.francais));
        }
    }
    return francais;
}

QWidget* fenetreDeLaBarre(QWidget* fenetre)
{
    return fenetre != nullptr ? fenetre->window() : nullptr;
}

QWidget* boutonAuLibelle(QWidget* depart, const QString& libelle)
{
    if (depart == nullptr)
        return nullptr;
    // Going back to French and out again to every language lets a button match even when its name
    // is in another language than the label. From "Import", the candidates hold the translations
    // of both "Importer" and "Import".
    QSet<QString> candidats;
    for (const QString& francais : enFrancais(libelle))
        candidats.unite(toutesLesTraductions(francais));
    for (BoutonDeBarre* bouton : depart->findChildren<BoutonDeBarre*>()) {
        if (estAffiche(bouton) && candidats.contains(bouton->accessibleName()))
            return bouton;
    }
    return nullptr;
}

QWidget* chercherChampDeRecherche(QWidget* depart)
{
    if (depart == nullptr)
        return nullptr;
    QWidget* garde = nullptr;
    double aire = 0;
    parcourir(depart, garde, aire);
    return garde;
}

QWidget* cibleDansLaBarre(EtapeTutoriel etape, QWidget* fenetre, const AncresDuTutoriel* ancres)
{
    if (ancres != nullptr) {
        // An anchor that is registered but not visible does not count; the search then goes on by
        // label or by scan.
        if (QWidget* ancre = ancres->cible(etape); estAffiche(ancre))
            return ancre;
    }
    // The sort control has no label to fall back on.
    if (etape == EtapeTutoriel::tri || fenetre == nullptr)
        return nullptr;
    // A step with a label ends here, even when no button is found.
    if (const auto libelle = libelleDeBarre(etape))
        return boutonAuLibelle(fenetreDeLaBarre(fenetre), *libelle);
    if (etape == EtapeTutoriel::recherche) {
        QWidget* champ = chercherChampDeRecherche(fenetreDeLaBarre(fenetre));
        // The scan only leaves out what is hidden at or below its start; this also refuses a field
        // whose window is not shown.
        return estAffiche(champ) ? champ : nullptr;
    }
    return nullptr;
}

void retirerAnneau()
{
    if (AnneauDeBarre* ancien = anneauCourant().data()) {
        // Cleared first, so that `anneau` already returns null while the ring is being destroyed.
        anneauCourant().clear();
        delete ancien;
    }
}

AnneauDeBarre* anneau()
{
    return anneauCourant().data();
}

std::optional<QRectF> placerAnneau(
    std::optional<EtapeTutoriel> etape, QWidget* fenetre, const AncresDuTutoriel* ancres, QWidget* contenu)
{
    // Done before any return, so that a step without a bar element leaves no ring from the step
    // before.
    retirerAnneau();
    if (!etape || !Tutoriel::estEtapeDeBarre(*etape) || fenetre == nullptr)
        return std::nullopt;
    QWidget* cible = cibleDansLaBarre(*etape, fenetre, ancres);
    if (cible == nullptr)
        return std::nullopt;
    // The ring becomes a child of the element's own window, so its geometry is in that window's
    // coordinates.
    QWidget* hote = cible->window();
    const QRect dansLaFenetre(cible->mapTo(hote, QPoint(0, 0)), cible->size());
    auto* nouvel = new AnneauDeBarre(hote);
    const int d = AnneauDeBarre::debord;
    nouvel->setGeometry(dansLaFenetre.adjusted(-d, -d, d, d));
    nouvel->show();
    // Placed above its siblings, as the bar's widgets would otherwise be able to cover it.
    nouvel->raise();
    anneauCourant() = nouvel;
    if (contenu == nullptr)
        return std::nullopt;
    // `mapFrom` needs `hote` to be an ancestor of `contenu`. The rectangle returned is the
    // element's own, without the ring's margin.
    const QPoint origine = contenu->mapFrom(hote, dansLaFenetre.topLeft());
    return QRectF(QPointF(origine), QSizeF(dansLaFenetre.size()));
}

} // namespace RepereDeBarre
