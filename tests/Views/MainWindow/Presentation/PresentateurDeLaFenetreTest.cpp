// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/MainWindow/Presentation/FenetreDeTest.h"

#include "Files/Import/ImportService.h"
#include "Library/Annulations/FileDesLots.h"
#include "Library/Photos/ValeursParDefaut.h"
#include "Models/Calculs/BatchValues.h"
#include "Models/Records/Photo.h"
#include "Runs/AnalysisCoordinator.h"
#include "Views/Browsing/PhotoGridView.h"
#include "Views/Inspector/InspectorView.h"
#include "Views/MainWindow/PanneauDeLaGrille.h"
#include "Views/Sheets/Export/EcritureSheet.h"
#include "Views/Sheets/Travaux/AnalysisSheet.h"
#include "Views/Sheets/Travaux/ImportEnCours.h"
#include "Views/Sheets/Travaux/RenameSheet.h"
#include "support/FinDeTache.h"

#include "Views/Aide/FeuilleLegale.h"
#include "Views/Aide/FormulaireAide.h"
#include "Views/MainWindow/Operations/DialogueEffacement.h"
#include "Views/MainWindow/Operations/DialogueSuppression.h"
#include "Views/MainWindow/Suivi/AssoupissementDeLaBoucle.h"

#include <QAbstractButton>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Notes the first widget of type `Vue` that shows anywhere in the application, and whether
// `condition` held at that moment.
template <class Vue>
class GuetteurDApparition : public QObject {
public:
    // Installed on the application object, the filter sees the events of all the widgets, so it
    // needs no pointer to one that does not exist yet. Create it before the action that may show
    // the view, and keep what `condition` captures alive as long as it.
    explicit GuetteurDApparition(std::function<bool()> condition) : condition_(std::move(condition))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    // Taken off in the destructor's body, while the members that eventFilter reads still exist.
    ~GuetteurDApparition() override { QCoreApplication::instance()->removeEventFilter(this); }

    // Null until a matching view has shown, and null again once that view is destroyed.
    [[nodiscard]] Vue* vue() const { return qobject_cast<Vue*>(vue_.data()); }
    // Also false when nothing has shown, so it means something only after vue() has been found
    // non-null.
    [[nodiscard]] bool vraiALApparition() const { return vraiALApparition_; }

    // Looks at Show events alone and stops looking once a view is held, so later views of the same
    // type do not replace the first.
    bool eventFilter(QObject* objet, QEvent* evenement) override
    {
        if (vue_.isNull() && evenement->type() == QEvent::Show) {
            if (auto* vue = qobject_cast<Vue*>(objet)) {
                vue_ = vue;
                // Evaluated inside the Show event, before the loop can run anything else that
                // would change the answer.
                vraiALApparition_ = condition_();
            }
        }
        // Lets the event go on to its receiver; true would swallow it for the whole application.
        return false;
    }

private:
    std::function<bool()> condition_;
    // Held as a plain object: the filter sees the view's last events while it is destroyed, when it
    // is no longer a `Vue`.
    QPointer<QObject> vue_;
    bool vraiALApparition_ = false;
};

// Searches all descendants for the exact displayed text, so the label must be given in the current
// language. Returns the first match, or null if there is none.
QAbstractButton* boutonNomme(QWidget* dialogue, const QString& texte)
{
    for (auto* bouton : dialogue->findChildren<QAbstractButton*>()) {
        if (bouton->text() == texte)
            return bouton;
    }
    return nullptr;
}

// A chain of its own over a state of its own, in a plain host widget, with the operations it
// runs recorded.
struct ChaineSeule {
    // Must stay declared before `etat`: members are initialised in order of declaration, and the
    // state's initialiser already uses the host widget.
    std::unique_ptr<QWidget> hote = std::make_unique<QWidget>();
    RootView* etat;
    PresentateurDeLaFenetre* chaine;
    // One line for each operation asked for, in the order of the calls. Nothing is carried out, so
    // the library stays as it was.
    QStringList appels;

    // Borrows the library, settings, account and clock of the fixture, which must outlive it. The
    // recorded actions capture `this`, so the object must stay where it was built.
    ChaineSeule(UneFenetreEtSaChaine& f)
        : etat(new RootView(*f.bibliotheque, *f.reglages, *f.compte, *f.defauts, f.horloge, hote.get()))
    {
        PresentateurDeLaFenetre::Actions actions;
        // Notes the size of the pending list at the moment of the call, not the number of photos
        // removed: this is how a test can tell whether the list is emptied before or after the
        // action.
        actions.retirerLesPhotos = [this] { appels << u"retirer %1"_s.arg(etat->pendingRemoval().size()); };
        actions.renommerLeLot = [this](const QString& ancien, const QString& nouveau) {
            appels << u"lot %1 -> %2"_s.arg(ancien, nouveau);
        };
        actions.appliquerLesRenommages = [this](const QList<RenameService::Projet>& projets) {
            // Writes both the number of projects received and what is left pending at that moment,
            // to show the opposite order from a removal.
            appels << u"renommer %1, en attente %2"_s.arg(projets.size()).arg(etat->pendingRename().size());
        };
        chaine = new PresentateurDeLaFenetre(*etat, hote.get(),
            {f.contexte(), *f.reglages, *f.compte, *f.defauts, f.horloge, nullptr, {}}, std::move(actions));
        hote->resize(900, 600);
        hote->show();
    }
};

struct CasRienACompleter {
    // Used unchanged as the test's name, so it must be a valid identifier without spaces.
    const char* nom;
    LangueInterface langue;
    QStringList lettres;
    QString message;
};

// One photo and several, in both languages. The number is written in the plural alone, and the
// credit follows it: "un crédit" for A, "des crédits" for A, B and D. C is not used, as its file
// is marked missing.
const CasRienACompleter casRienACompleter[] = {
    {"OnePhotoInFrench", LangueInterface::francais, {u"A"_s},
        u"Cette photo a déjà son titre, sa légende, ses mots-clés et ses catégories. L'analyse coûterait un crédit sans rien y ajouter. Voulez-vous remplacer ces champs ?"_s},
    {"OnePhotoInEnglish", LangueInterface::anglais, {u"A"_s},
        u"This photo already has its title, caption, keywords and categories. The analysis would cost a credit without adding anything. Do you want to replace these fields?"_s},
    {"ThreePhotosInEnglish", LangueInterface::anglais, {u"A"_s, u"B"_s, u"D"_s},
        u"These 3 photos already have their titles, captions, keywords and categories. The analysis would cost credits without adding anything. Do you want to replace these fields?"_s},
    {"ThreePhotosInFrench", LangueInterface::francais, {u"A"_s, u"B"_s, u"D"_s},
        u"Ces 3 photos ont déjà leur titre, leur légende, leurs mots-clés et leurs catégories. L'analyse coûterait des crédits sans rien y ajouter. Voulez-vous remplacer ces champs ?"_s},
};

// The window's fixture is already a GoogleTest test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
struct LAlerteRienACompleter : UneFenetreEtSaChaine, ::testing::WithParamInterface<CasRienACompleter> {};

} // namespace

// Follows the whole path: the raised flag shows the alert, and its replace button lowers that
// flag, asks for replacement and leads to the analysis sheet.
TEST_P(LAlerteRienACompleter, compteLesPhotosCiblesDansLaLangueEtOuvreLAnalyseEnRemplacant)
{
    const auto& cas = GetParam();
    // Set before the flag is raised, so that the alert is built in the row's language. The
    // fixture's TearDown restores the earlier one.
    definirLangueCourante(cas.langue);
    QSet<QUuid> selection;
    for (const auto& lettre : cas.lettres)
        selection << ids[lettre];
    etat().setSelection(selection);
    etat().setAvertirRienACompleter(true);
    tourner();
    auto* alerte = montre<QMessageBox>();
    ASSERT_NE(alerte, nullptr);
    EXPECT_EQ(alerte->text(), traduire(u"Rien à compléter"_s));
    EXPECT_EQ(alerte->informativeText(), cas.message);
    EXPECT_EQ(alerte->windowModality(), Qt::WindowModal);
    // One picture is enough for the four rows.
    if (cas.langue == LangueInterface::francais && cas.lettres.size() == 1)
        enregistrerInstantanes(*alerte, u"RienACompleter"_s);

    auto* remplacer = boutonNomme(alerte, traduire(u"Remplacer les champs"_s));
    ASSERT_NE(remplacer, nullptr);
    remplacer->click();
    tourner();
    EXPECT_FALSE(etat().avertirRienACompleter());
    EXPECT_TRUE(etat().remplacerAuDepart());
    auto* feuille = montre<AnalysisSheet>();
    ASSERT_NE(feuille, nullptr) << "the analysis sheet follows the alert";
    EXPECT_TRUE(feuille->remplacer()) << "its replace option starts ticked";
}

INSTANTIATE_TEST_SUITE_P(Cas, LAlerteRienACompleter, ::testing::ValuesIn(casRienACompleter),
    [](const auto& info) { return std::string(info.param.nom); });

// Cancelling lowers the flag that raised the alert and leaves both the replace request and the
// analysis sheet down.
TEST_F(UneFenetreEtSaChaine, annulerRienACompleterNOuvreRien)
{
    etat().setSelection({ids[u"A"_s]});
    etat().setAvertirRienACompleter(true);
    tourner();
    auto* alerte = montre<QMessageBox>();
    ASSERT_NE(alerte, nullptr);
    boutonNomme(alerte, u"Annuler"_s)->click();
    tourner();
    EXPECT_EQ(chaine().dialogue(), nullptr);
    EXPECT_FALSE(etat().avertirRienACompleter());
    EXPECT_FALSE(etat().remplacerAuDepart());
    EXPECT_FALSE(etat().showAnalysisSheet());
}

// The order belongs to the chain, not to the calls: the export flag is raised first here, yet the
// analysis sheet is the one that shows.
TEST_F(UneFenetreEtSaChaine, montreUneFeuilleALaFoisDansLOrdreEtLaisseLesFichiersManquantsHorsDeLAnalyse)
{
    etat().setSelection({ids[u"A"_s], ids[u"C"_s]});
    // Raised in one turn: the later sheet waits for the earlier one of the chain.
    etat().setShowExport(true);
    etat().setShowAnalysisSheet(true);
    tourner();
    auto* analyse = montre<AnalysisSheet>();
    ASSERT_NE(analyse, nullptr);
    EXPECT_EQ(analyse->windowModality(), Qt::WindowModal);
    EXPECT_EQ(lettres(chaine().photosDonnees()), u"A"_s) << "C's file is missing";

    // The targets follow the selection while the sheet stays.
    etat().setSelection({ids[u"A"_s], ids[u"C"_s], ids[u"D"_s]});
    tourner();
    // The same pointer: a change of selection updates the sheet's photos without building another
    // sheet, so what the user has set in it is not lost with it.
    EXPECT_EQ(montre<AnalysisSheet>(), analyse);
    // D comes before A because the photos follow the displayed list, not the order of selection; C
    // is still left out.
    EXPECT_EQ(lettres(chaine().photosDonnees()), u"DA"_s);

    // Its close action lowers its state; the writing sheet comes next, missing file included.
    analyse->reject();
    tourner();
    EXPECT_FALSE(etat().showAnalysisSheet());
    auto* ecriture = montre<EcritureSheet>();
    ASSERT_NE(ecriture, nullptr);
    EXPECT_EQ(lettres(chaine().photosDonnees()), u"DCA"_s);
    ecriture->reject();
    tourner();
    EXPECT_FALSE(etat().showExport());
    EXPECT_EQ(chaine().dialogue(), nullptr);
}

TEST_F(UneFenetreEtSaChaine, gardeLaFeuilleDImportJusquALaFinDeLImport)
{
    // More files than one slice of the import, so that it outlasts the chain's first turn; the
    // sheet is caught as it shows, since a loaded machine may run the rest of the import between
    // two looks at the chain.
    constexpr int nombre = 130;
    QTemporaryDir images;
    QImage image(24, 16, QImage::Format_RGB32);
    for (int i = 0; i < nombre; ++i) {
        image.fill(QColor(i, 90, 160));
        // The number is padded to three digits, from import_000.jpg to import_129.jpg, so each
        // picture gets its own file.
        ASSERT_TRUE(image.save(images.filePath(u"import_%1.jpg"_s.arg(i, 3, 10, QChar(u'0'))), "JPG"));
    }
    // Has to be in place before the import starts, or the sheet's first Show could pass unseen.
    GuetteurDApparition<ImportEnCours> guetteur([this] { return etat().importService().isImporting(); });
    // The returned task is kept because finDe, further down, waits for it and reads the number of
    // photos imported.
    auto import = etat().importService().importFiles({images.path()}, {}, std::nullopt, contexte(), *reglages);
    // Holds as soon as the call returns: the import has begun without waiting for anyone to await
    // the task.
    ASSERT_TRUE(etat().importService().isImporting());
    // Ends on either event, so an import that finishes without a sheet fails at once on the next
    // line instead of using up the 10 s.
    ASSERT_TRUE(tournerJusqua([&] { return guetteur.vue() != nullptr || !etat().importService().isImporting(); }));
    ASSERT_NE(guetteur.vue(), nullptr) << "the sheet shows while the import runs";
    EXPECT_TRUE(guetteur.vraiALApparition());
    // The import may already be over and its sheet gone. There is then nothing left to dismiss,
    // and this part is passed over.
    if (auto* feuille = montre<ImportEnCours>()) {
        // Neither Escape nor a dismissal closes it.
        QTest::keyClick(feuille, Qt::Key_Escape);
        feuille->reject();
        QCoreApplication::processEvents();
        // The turn of the loop just above may have finished the import, in which case the sheet is
        // right to close. It has to stay only while the import runs.
        if (etat().importService().isImporting()) {
            EXPECT_TRUE(feuille->isVisible());
            EXPECT_EQ(chaine().dialogue(), feuille);
        }
    }
    EXPECT_EQ(finDe(std::move(import)), nombre);
    ASSERT_TRUE(tournerJusqua([this] { return chaine().dialogue() == nullptr; })) << "the end of the import closes it";
}

// A banner is raised for each summary received, not for a change in its counts.
TEST_F(UneFenetreEtSaChaine, annonceChaqueFinDAnalyseMemeAuxMemesComptes)
{
    etat().setShowAnalysisSheet(true);
    tourner();
    ASSERT_NE(montre<AnalysisSheet>(), nullptr);
    // Stands for the end of a run: storing a summary is enough to close the sheet and raise the
    // banner, so no analysis is needed.
    etat().analysis()->setDernierBilan(BilanDeLot::nouveau(2, 0, false));
    tourner();
    EXPECT_FALSE(etat().showAnalysisSheet()) << "a clean run closes its sheet";
    EXPECT_EQ(chaine().dialogue(), nullptr);
    ASSERT_TRUE(etat().banner());
    EXPECT_EQ(etat().banner()->title, u"Analyse terminée"_s);
    EXPECT_EQ(etat().banner()->message, u"2 photos analysées"_s);
    // Copied before the second summary, whose banner has the same title and message; the
    // identifier is all that tells them apart. That second summary arrives with the sheet already
    // closed.
    const QUuid premier = etat().banner()->id;
    etat().analysis()->setDernierBilan(BilanDeLot::nouveau(2, 0, false));
    tourner();
    ASSERT_TRUE(etat().banner());
    EXPECT_NE(etat().banner()->id, premier) << "a second summary with the same counts is a second banner";
}

// The same kind of key has two meanings depending on the focus: it edits in a text field, and asks
// for a removal on the grid. While a confirmation is up it does nothing.
TEST_F(UneFenetreEtSaChaine, laToucheSupprimerVaAuTexteOuDemandeLeRetraitUneFoisSeulement)
{
    fenetre->activateWindow();
    QApplication::setActiveWindow(fenetre.get());
    // Focus and key handling depend on the window being active, so the test stops here if it does
    // not become so.
    ASSERT_TRUE(QTest::qWaitForWindowActive(fenetre.get()));
    etat().setSelection({ids[u"A"_s]});
    laisserLaBoucleSAssoupir();
    tourner();

    // In a text field of the inspector, Backspace edits the text.
    QLineEdit* champ = nullptr;
    for (auto* ligne : fenetre->inspecteur().findChildren<QLineEdit*>()) {
        // Takes the first field a user could really type in. The inspector also has to have a
        // photo selected, which the selection of A provides.
        if (ligne->isVisible() && ligne->isEnabled() && !ligne->isReadOnly()) {
            champ = ligne;
            break;
        }
    }
    ASSERT_NE(champ, nullptr);
    champ->setFocus();
    champ->setText(u"abc"_s);
    QTest::keyClick(champ, Qt::Key_Backspace);
    // setText leaves the cursor at the end, so Backspace removes the "c". The removal list checked
    // next must still be empty, as the field has used the key.
    EXPECT_EQ(champ->text(), u"ab"_s);
    EXPECT_TRUE(etat().pendingRemoval().isEmpty());

    // On the selection, it asks for the removal.
    auto& grille = fenetre->panneauDeLaGrille().grille();
    grille.setFocus();
    QTest::keyClick(&grille, Qt::Key_Delete);
    // Read before the loop turns: the key fills the pending list directly, and the confirmation
    // follows from that list.
    EXPECT_EQ(lettres(etat().pendingRemoval()), u"A"_s);
    tourner();
    auto* confirmation = montre<QMessageBox>();
    ASSERT_NE(confirmation, nullptr);
    EXPECT_EQ(confirmation->text(), u"Retirer la photo de la bibliothèque"_s);
    enregistrerInstantanes(*confirmation, u"ConfirmationDuRetrait"_s);

    // With the confirmation up, the key changes nothing.
    etat().setSelection({ids[u"B"_s]});
    // The selection is now B, so a second request would put B in the pending list. It must still
    // hold A, the photo the open confirmation names.
    QTest::keyClick(&grille, Qt::Key_Delete);
    EXPECT_EQ(lettres(etat().pendingRemoval()), u"A"_s);
    boutonNomme(confirmation, u"Annuler"_s)->click();
    tourner();
    EXPECT_TRUE(etat().pendingRemoval().isEmpty());
    EXPECT_EQ(chaine().dialogue(), nullptr);
}

// The removal has to run while the pending list is still full, since that list is what tells it
// which photos to remove. The title depends on whether the list covers the whole library.
TEST_F(UneFenetreEtSaChaine, retireAvantDeViderLaListeEtTitreSelonLaBibliotheque)
{
    // With a recorder in place of the real removal, the library keeps its six photos, so the list
    // of two used later is still a part of it.
    ChaineSeule seule(*this);
    seule.etat->setPendingRemoval(bibliotheque->photos());
    tourner();
    auto* confirmation = qobject_cast<QMessageBox*>(seule.chaine->dialogue());
    ASSERT_NE(confirmation, nullptr);
    EXPECT_EQ(confirmation->text(), u"Vider la bibliothèque ?"_s);
    boutonNomme(confirmation, u"Retirer"_s)->click();
    tourner();
    // The 6 was read inside the action: emptying the list first would have recorded "retirer 0".
    EXPECT_EQ(seule.appels, QStringList{u"retirer 6"_s});
    EXPECT_TRUE(seule.etat->pendingRemoval().isEmpty());

    seule.etat->setPendingRemoval({photo(u"A"_s), photo(u"B"_s)});
    tourner();
    confirmation = qobject_cast<QMessageBox*>(seule.chaine->dialogue());
    ASSERT_NE(confirmation, nullptr);
    EXPECT_EQ(confirmation->text(), u"Retirer ces 2 photos de la bibliothèque"_s);
    // Stands for closing the alert without choosing a button; the list is emptied all the same.
    confirmation->reject();
    tourner();
    EXPECT_EQ(seule.appels.size(), 1) << "a dismissal removes nothing";
    EXPECT_TRUE(seule.etat->pendingRemoval().isEmpty());
}

// The stored name ("Mariage") and the displayed one ("Mariage 2020") differ, and typing either of
// them must not count as a new name.
TEST_F(UneFenetreEtSaChaine, renommeLeLotSeulementSousUnNouveauNom)
{
    ChaineSeule seule(*this);
    struct Cas {
        QString saisi;
        // Which button is pressed: "Renommer" when true, "Annuler" when false.
        bool renommer;
        // The one call expected, or empty when nothing may be called.
        QString appel;
    };
    const Cas cas[] = {
        {u"Mariage 2020"_s, true, {}}, // the displayed name: nothing
        {u"   "_s, true, {}},          // empty once trimmed
        {u" Mariage "_s, true, {}},    // the stored name once trimmed
        {u"  Noces "_s, false, {}},    // "Annuler"
        {u"  Noces "_s, true, u"lot Mariage -> Noces"_s},
    };
    for (const auto& c : cas) {
        // The chain is shared by all the rows, so a call left from an earlier one would be taken
        // for this row's.
        seule.appels.clear();
        // The starting text goes in before the batch is set, since it is the batch that raises the
        // alert.
        seule.etat->setNouveauNomDeLot(u"Mariage 2020"_s);
        seule.etat->setLotRenomme(u"Mariage"_s);
        tourner();
        auto* alerte = seule.chaine->dialogue();
        ASSERT_NE(alerte, nullptr);
        auto* champ = alerte->findChild<QLineEdit*>();
        ASSERT_NE(champ, nullptr);
        EXPECT_EQ(champ->placeholderText(), u"Nom du lot"_s);
        champ->setText(c.saisi);
        // The state receives the text as typed, spaces included; trimming comes later, when the
        // button is pressed.
        EXPECT_EQ(seule.etat->nouveauNomDeLot(), c.saisi);
        if (c.saisi == u"Mariage 2020"_s)
            enregistrerInstantanes(*alerte, u"RenommerLeLot"_s);
        boutonNomme(alerte, c.renommer ? u"Renommer"_s : u"Annuler"_s)->click();
        tourner();
        // Holds for both buttons and for a refused name: the batch being renamed is cleared, so
        // the alert does not come back on the next turn.
        EXPECT_FALSE(seule.etat->lotRenomme()) << c.saisi.toStdString();
        // In the last row "  Noces " is trimmed before the call, which gives "lot Mariage ->
        // Noces".
        EXPECT_EQ(seule.appels, c.appel.isEmpty() ? QStringList() : QStringList{c.appel}) << c.saisi.toStdString();
        EXPECT_EQ(seule.chaine->dialogue(), nullptr);
    }
}

// The reverse of a removal: the projects travel with the signal, so the pending list can be
// emptied first, which also lets the sheet go before the renaming runs.
TEST_F(UneFenetreEtSaChaine, videLesPhotosARenommerAvantDeLesRenommer)
{
    ChaineSeule seule(*this);
    seule.etat->setPendingRename({photo(u"A"_s), photo(u"B"_s)});
    tourner();
    auto* feuille = qobject_cast<RenameSheet*>(seule.chaine->dialogue());
    ASSERT_NE(feuille, nullptr);
    // Emits the sheet's own signal with one blank project, which spares the test from filling in
    // the sheet.
    Q_EMIT feuille->onApply({RenameService::Projet{}});
    tourner();
    // One project was received, and the pending list was already empty at that moment.
    EXPECT_EQ(seule.appels, QStringList{u"renommer 1, en attente 0"_s});
    EXPECT_EQ(seule.chaine->dialogue(), nullptr);

    seule.etat->setPendingRename({photo(u"A"_s)});
    tourner();
    // Looked up again, because the first sheet has closed and this one is new.
    feuille = qobject_cast<RenameSheet*>(seule.chaine->dialogue());
    ASSERT_NE(feuille, nullptr);
    feuille->reject();
    tourner();
    EXPECT_TRUE(seule.etat->pendingRename().isEmpty()) << "a dismissal empties the list";
    EXPECT_EQ(seule.chaine->dialogue(), nullptr);
}

// The help form and the legal page come from factories given to the chain. A request made before
// they arrive is kept, not dropped.
TEST_F(UneFenetreEtSaChaine, montreLesDialoguesContribuesEtBaisseLeurEtatALaFermeture)
{
    ChaineSeule seule(*this);
    QList<PageLegale> pages;
    seule.etat->setShowAide(true);
    seule.etat->setPageLegale(PageLegale::cgv);
    tourner();
    EXPECT_EQ(seule.chaine->dialogue(), nullptr) << "nothing to show without the factories";

    DialoguesContribues contribues;
    contribues.aide = [](QWidget* parent) { return new QDialog(parent); };
    contribues.legale = [&pages](QWidget* parent, PageLegale page) {
        pages << page;
        return new QDialog(parent);
    };
    // Neither flag is raised again after this: installing the factories is enough for the chain to
    // take up the two requests still waiting.
    seule.chaine->setDialoguesContribues(contribues);
    tourner();
    ASSERT_NE(seule.chaine->dialogue(), nullptr);
    EXPECT_EQ(seule.chaine->etape(), PresentateurDeLaFenetre::Etape::legale) << "the legal page comes first";
    // The factory was called once, with the page that had been asked for.
    EXPECT_EQ(pages, QList{PageLegale::cgv});
    seule.chaine->dialogue()->reject();
    tourner();
    EXPECT_FALSE(seule.etat->pageLegale());
    EXPECT_EQ(seule.chaine->etape(), PresentateurDeLaFenetre::Etape::aide);
    // The help form is accepted where the legal page was rejected: either way of closing lowers
    // the state behind the dialog.
    seule.chaine->dialogue()->accept();
    tourner();
    EXPECT_FALSE(seule.etat->showAide());
    EXPECT_EQ(seule.chaine->dialogue(), nullptr);
}

// The default fills empty fields and leaves the others alone: B keeps its own credit while the
// other photos receive the new one.
TEST_F(UneFenetreEtSaChaine, remplitLesValeursParDefautDeToutesLesPhotosQuandEllesChangent)
{
    photo(u"B"_s)->setCredit(u"Studio Nord"_s);
    // Saved now, so that the final check on unsaved changes concerns the filling alone.
    contexte().save();
    // The spaces around the value are there to be trimmed: the photos must end up with "Agence
    // Sud".
    reglages->setDefaultCredit(u"  Agence Sud "_s);
    EXPECT_TRUE(photo(u"A"_s)->credit().isEmpty()) << "nothing until the notice";
    ValeursParDefautChangees::poster();
    EXPECT_TRUE(photo(u"A"_s)->credit().isEmpty()) << "filled on later turns of the loop, not within the notice";
    // A batch work, a slice at a time.
    for (int attente = 0; !FileDesLots::estVide() && attente < 30000; attente += 5)
        QTest::qWait(5);
    // Looks at every photo in the library, not at a selection. If the wait above ran out of time,
    // the photos not yet filled fail here by their letter.
    for (const auto& p : bibliotheque->photos()) {
        const QString lettre = ids.key(p->identifier());
        EXPECT_EQ(p->credit(), lettre == u"B"_s ? u"Studio Nord"_s : u"Agence Sud"_s) << lettre.toStdString();
    }
    EXPECT_FALSE(contexte().hasChanges()) << "saved";
}

namespace {

// The window's own chain holds the dialogs its other parts make: the legal sheet, the help form,
// and the erase and Trash confirmations, each over the photos selected when it was asked for.
TEST_F(UneFenetreEtSaChaine, montreLesDialoguesDesAutresPartiesDeLaFenetre)
{
    struct Cas {
        // Raises the state behind the dialog, as the other parts of the window would.
        std::function<void()> lever;
        // Checks the concrete type of the dialog shown, since the four are all seen here as plain
        // QDialog.
        std::function<bool(QDialog*)> attendu;
        const char* nom;
    };
    const QList<std::shared_ptr<Photo>> ab{photo(u"A"_s), photo(u"B"_s)};
    // The actions capture by reference, so `ab` and the fixture must stay alive while the rows are
    // used.
    const QList<Cas> cas{
        {[&] { etat().setPageLegale(PageLegale::confidentialite); },
            [](QDialog* d) { return qobject_cast<FeuilleLegale*>(d) != nullptr; }, "legal page"},
        {[&] { etat().setShowAide(true); }, [](QDialog* d) { return qobject_cast<FormulaireAide*>(d) != nullptr; },
            "help form"},
        {[&] { etat().setPendingEffacement(ab); },
            [](QDialog* d) { return qobject_cast<DialogueEffacement*>(d) != nullptr; }, "erase"},
        {[&] { etat().setPendingSuppression(ab); },
            [](QDialog* d) { return qobject_cast<DialogueSuppression*>(d) != nullptr; }, "Trash"},
    };
    for (const Cas& c : cas) {
        // Adds the row's name to any failure in this pass, as the same lines serve all four
        // dialogs.
        SCOPED_TRACE(c.nom);
        c.lever();
        tourner();
        ASSERT_NE(chaine().dialogue(), nullptr);
        EXPECT_TRUE(c.attendu(chaine().dialogue()));
        // Each dialog is dismissed before the next request: the chain shows one at a time, and one
        // left open would hold back the following.
        chaine().dialogue()->reject();
        tourner();
        EXPECT_EQ(chaine().dialogue(), nullptr);
    }
    // Dismissing the dialogs must also have emptied what raised them; otherwise the chain would
    // show them again.
    EXPECT_FALSE(etat().showAide());
    EXPECT_FALSE(etat().pageLegale());
    EXPECT_TRUE(etat().pendingEffacement().isEmpty());
    EXPECT_TRUE(etat().pendingSuppression().isEmpty());
}

} // namespace
