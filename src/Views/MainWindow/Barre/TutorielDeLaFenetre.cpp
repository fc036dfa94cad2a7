// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/MainWindow/Barre/TutorielDeLaFenetre.h"

#include "Library/Photos/Bibliotheque.h"
#include "Models/Records/Photo.h"
#include "Views/Browsing/MemoListes.h"
#include "Views/MainWindow/RootView.h"

#include <QEvent>

HoteDuTutoriel::HoteDuTutoriel(RootView& etat, QWidget& contenuDonne)
    : QWidget(&contenuDonne), etat(etat), contenu(&contenuDonne)
{
    setObjectName(QStringLiteral("hoteDuTutoriel"));
    setAttribute(Qt::WA_NoSystemBackground);
    contenuDonne.installEventFilter(this);
    connect(&etat, &RootView::change, this, [this](RootView::Champ champ) {
        if (champ == RootView::Champ::etapeTutoriel)
            suivreLEtape();
    });
    suivreLEtape();
    rattacher();
}

HoteDuTutoriel::~HoteDuTutoriel()
{
    if (contenu)
        contenu->removeEventFilter(this);
}

void HoteDuTutoriel::suivreLEtape()
{
    setAttribute(Qt::WA_TransparentForMouseEvents, !etat.etapeTutoriel().has_value());
    if (etat.etapeTutoriel())
        raise();
}

void HoteDuTutoriel::rattacher()
{
    if (!contenu)
        return;
    setGeometry(contenu->rect());
    raise();
    show();
}

bool HoteDuTutoriel::eventFilter(QObject* objet, QEvent* evenement)
{
    const auto type = evenement->type();
    if (objet == contenu && (type == QEvent::Resize || type == QEvent::Show))
        rattacher();
    else if (objet == contenu && type == QEvent::ChildAdded)
        QMetaObject::invokeMethod(
            this, [this] { raise(); }, Qt::QueuedConnection);
    return QWidget::eventFilter(objet, evenement);
}

TutorielDeLaFenetre::TutorielDeLaFenetre(RootView& etat, Horloge& horloge, QObject* parent)
    : QObject(parent), etat(etat), horloge(horloge), etapeVue(etat.etapeTutoriel())
{
    connect(&etat, &RootView::reglageChange, this, [this](const QString& cle) {
        if (cle == RootView::cleBienvenueVue)
            programmerLeDepart();
    });
    connect(&etat, &RootView::change, this, [this](RootView::Champ champ) {
        if (champ != RootView::Champ::etapeTutoriel)
            return;
        const auto ancienne = std::exchange(etapeVue, this->etat.etapeTutoriel());
        apresLEtape(ancienne, etapeVue);
    });
    programmerLeDepart();
}

TutorielDeLaFenetre::~TutorielDeLaFenetre() = default;

void TutorielDeLaFenetre::demarrer()
{
    etat.setEtapeTutoriel(EtapeTutoriel::colonne);
}

void TutorielDeLaFenetre::programmerLeDepart()
{
    // A new run replaces the waiting one.
    depart.desarmer();
    if (!etat.drapeau(RootView::cleBienvenueVue) || etat.drapeau(RootView::cleTutorielDejaVu))
        return;
    depart = horloge.programmer(delaiDuDepart, [this] {
        // The tour shows the library's photos, or the demo ones in an empty library: a list still
        // being read is waited for.
        Bibliotheque& bibliotheque = etat.bibliotheque();
        if (!bibliotheque.estLue()) {
            connect(&bibliotheque, &Bibliotheque::lue, this, &TutorielDeLaFenetre::programmerLeDepart,
                Qt::SingleShotConnection);
            return;
        }
        etat.setDrapeau(RootView::cleTutorielDejaVu, true);
        etat.setEtapeTutoriel(EtapeTutoriel::colonne);
    });
}

void TutorielDeLaFenetre::apresLEtape(std::optional<EtapeTutoriel> ancienne, std::optional<EtapeTutoriel> nouvelle)
{
    const bool bibliothequeVide = etat.bibliotheque().photos().isEmpty();
    if (!nouvelle) {
        // The demo photos leave the selection.
        if (ancienne && bibliothequeVide)
            etat.setSelection({});
        return;
    }
    if (*nouvelle != EtapeTutoriel::panneau)
        return;
    if (bibliothequeVide && photosDeDemo) {
        const auto demo = photosDeDemo();
        if (!demo.isEmpty()) {
            etat.setSelection({demo.front()->identifier()});
            return;
        }
    }
    if (!etat.selection().isEmpty())
        return;
    auto& memo = etat.memo();
    memo.nouveauPassage();
    const auto& visibles = memo.listeAffichee(etat.entrees()).photos;
    if (!visibles.isEmpty())
        etat.setSelection({visibles.front()->identifier()});
}
