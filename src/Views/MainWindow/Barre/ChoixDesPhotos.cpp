// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/MainWindow/Barre/ChoixDesPhotos.h"

#include "Models/Langues/LangueInterface.h"
#include "Views/Kit/Fenetres/IconesDePanneau.h"
#include "platform/Defaults/UserDefaults.h"

#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTreeView>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// The folder the panel showed when it last imported.
const QString cleDuDossier = u"dossierDImport"_s;

} // namespace

QString dossierDuPanneauDImport(const UserDefaults& defaults)
{
    const QStringList candidats{defaults.string(cleDuDossier).value_or(QString()),
        QStandardPaths::writableLocation(QStandardPaths::PicturesLocation), QDir::homePath()};
    for (const QString& candidat : candidats)
        if (!candidat.isEmpty() && QFileInfo(candidat).isDir())
            return candidat;
    return QDir::homePath();
}

namespace {

// What the name field names, when it names one existing file or folder: a path of its own (with
// "~" for the home folder) or a name in the folder shown.
std::optional<QString> cheminTape(const QFileDialog& panneau)
{
    const auto* champ = panneau.findChild<QLineEdit*>(u"fileNameEdit"_s);
    QString texte = champ ? champ->text().trimmed() : QString();
    if (texte.isEmpty())
        return std::nullopt;
    if (texte == u"~"_s || texte.startsWith(u"~/"_s))
        texte = QDir::homePath() + texte.mid(1);
    const QFileInfo info(panneau.directory(), texte);
    if (!info.exists())
        return std::nullopt;
    return info.absoluteFilePath();
}

// Qt's panel, whose acceptance ("Importer", Return in the name field) takes the rows selected in
// the folder shown, files and folders, or else what the name field names; Qt's own acceptance would go into a
// folder rather than take it. Return on a folder of the list still goes into it.
class PanneauDImport final : public QFileDialog {
public:
    PanneauDImport(QWidget* parent, const QString& titre) : QFileDialog(parent, titre) {}

    QList<QUrl> choisis;

    void accept() override
    {
        auto* modele = findChild<QFileSystemModel*>();
        const auto vues
            = findChildren<QAbstractItemView*>(u"listView"_s) + findChildren<QAbstractItemView*>(u"treeView"_s);
        QList<QUrl> pris;
        if (modele && !vues.isEmpty()) {
            // The rows of the folder shown: the completion of a path typed selects rows of the
            // folders it goes through as well.
            const QModelIndex dossier = modele->index(directory().absolutePath());
            QAbstractItemView* vue = vues.front()->isVisible() ? vues.front() : vues.back();
            for (const QModelIndex& index : vue->selectionModel()->selectedRows()) {
                const QModelIndex source = index.model() == modele ? index : QModelIndex();
                if (source.isValid() && source.parent() == dossier)
                    pris << QUrl::fromLocalFile(modele->filePath(source));
            }
        }
        if (pris.isEmpty()) {
            if (const auto chemin = cheminTape(*this))
                pris << QUrl::fromLocalFile(*chemin);
        }
        if (pris.isEmpty())
            return;
        choisis = pris;
        done(QDialog::Accepted);
    }

    // Takes the folder shown, whatever is selected in it.
    void prendreLeDossier()
    {
        choisis = {QUrl::fromLocalFile(directory().absolutePath())};
        done(QDialog::Accepted);
    }
};

} // namespace

QList<QUrl> choisirDesPhotos(QWidget* parent)
{
    UserDefaults& defaults = UserDefaults::standard();
    IconesDePanneau icones;
    const QString depart = dossierDuPanneauDImport(defaults);
    // The folder's names are matched to their kinds while the panel builds itself.
    icones.preparerLeDossier(depart);
    // The desktop's own panels choose either files or folders; Qt's panel, once its views take
    // several rows of any kind, chooses both.
    PanneauDImport panneau(parent, traduire(u"Importer"_s));
    panneau.setOption(QFileDialog::DontUseNativeDialog);
    panneau.setIconProvider(&icones);
    QObject::connect(&panneau, &QFileDialog::directoryEntered, &panneau,
        [&icones](const QString& dossier) { icones.preparerLeDossier(dossier); });
    panneau.setFileMode(QFileDialog::ExistingFiles);
    panneau.setDirectory(depart);
    panneau.setLabelText(QFileDialog::Accept, traduire(u"&Importer"_s));
    const auto vues = panneau.findChildren<QAbstractItemView*>(u"listView"_s)
        + panneau.findChildren<QAbstractItemView*>(u"treeView"_s);
    for (auto* vue : vues)
        vue->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Its rows are one line each, of the same font and icon: the detailed list need not measure
    // every row of a folder of thousands before it paints.
    if (auto* details = panneau.findChild<QTreeView*>(u"treeView"_s))
        details->setUniformRowHeights(true);
    auto* boutons = panneau.findChild<QDialogButtonBox*>();
    QPushButton* ouvrir = boutons ? boutons->button(QDialogButtonBox::Open) : nullptr;
    if (ouvrir && !vues.isEmpty()) {
        // The button stays usable with a folder selected, and keeps its name: Qt's panel would
        // rename it "Ouvrir" for a folder, which it imports here.
        const QString importer = traduire(u"&Importer"_s);
        QObject::connect(vues.front()->selectionModel(), &QItemSelectionModel::selectionChanged, ouvrir,
            [ouvrir, importer] {
                ouvrir->setEnabled(true);
                ouvrir->setText(importer);
            });
        if (auto* champ = panneau.findChild<QLineEdit*>(u"fileNameEdit"_s))
            QObject::connect(
                champ, &QLineEdit::textChanged, ouvrir, [ouvrir, importer] { ouvrir->setText(importer); });
    }
    if (boutons) {
        // Return on a folder of the list goes into it, as in every file panel of the desktop; this
        // button then takes the folder shown.
        QPushButton* ceDossier
            = boutons->addButton(traduire(u"Importer ce &dossier"_s), QDialogButtonBox::ActionRole);
        ceDossier->setObjectName(u"importerCeDossier"_s);
        ceDossier->setAutoDefault(false);
        QObject::connect(ceDossier, &QPushButton::clicked, &panneau, [&panneau] { panneau.prendreLeDossier(); });
    }
    if (panneau.exec() != QDialog::Accepted)
        return {};
    QList<QUrl> choisis = panneau.choisis;
    if (choisis.isEmpty())
        choisis = panneau.selectedUrls();
    // The folder shown, or the one that holds what was typed elsewhere.
    QString dossier = panneau.directory().absolutePath();
    if (!choisis.isEmpty()) {
        const QFileInfo premier(choisis.front().toLocalFile());
        if (premier.absoluteFilePath() != dossier && premier.absolutePath() != dossier)
            dossier = premier.absolutePath();
    }
    defaults.set(cleDuDossier, dossier);
    return choisis;
}
