// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/OuvrirAvec.h"

#include "Metadata/RelectureDesRetouches.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Texte/ComparaisonDeTextes.h"
#include "Views/Browsing/ElementDeMenu.h"
#include "Views/Kit/Fenetres/IconesDePanneau.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QIcon>
#include <QMenu>
#include <QMimeDatabase>
#include <QSet>

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include <algorithm>
#include <memory>

namespace {

// GLib objects released at the end of their scope.
struct LiberationGObject {
    void operator()(gpointer objet) const { g_object_unref(objet); }
};
using AppInfo = std::unique_ptr<GAppInfo, LiberationGObject>;

QHash<QString, QList<OuvrirAvec::Application>>& applicationsParExtension()
{
    static QHash<QString, QList<OuvrirAvec::Application>> table;
    return table;
}

QHash<QString, QDateTime>& datesNotees()
{
    static QHash<QString, QDateTime> dates;
    return dates;
}

QString texte(const char* utf8)
{
    return utf8 ? QString::fromUtf8(utf8) : QString();
}

// The launcher file of an application (its identifier when it has none).
QString urlDe(GAppInfo* app)
{
    if (G_IS_DESKTOP_APP_INFO(app))
        if (const char* fichier = g_desktop_app_info_get_filename(G_DESKTOP_APP_INFO(app)))
            return QFileInfo(QString::fromLocal8Bit(fichier)).absoluteFilePath();
    return texte(g_app_info_get_id(app));
}

QIcon iconeDe(const QString& url)
{
    AppInfo app(G_APP_INFO(g_desktop_app_info_new_from_filename(QFile::encodeName(url).constData())));
    if (!app)
        return {};
    GIcon* icone = g_app_info_get_icon(app.get());
    if (!icone)
        return {};
    if (G_IS_THEMED_ICON(icone)) {
        const gchar* const* noms = g_themed_icon_get_names(G_THEMED_ICON(icone));
        for (; noms && *noms; ++noms)
            if (QIcon::hasThemeIcon(texte(*noms)))
                return QIcon::fromTheme(texte(*noms));
        return {};
    }
    if (G_IS_FILE_ICON(icone)) {
        gchar* chemin = g_file_get_path(g_file_icon_get_file(G_FILE_ICON(icone)));
        const QIcon resultat(QString::fromLocal8Bit(chemin));
        g_free(chemin);
        return resultat;
    }
    return {};
}

// The extension of a file's name as QFileInfo::suffix gives it (what follows the name's last dot),
// read in place: a menu may hold thousands of files.
QStringView extensionDe(const QString& chemin)
{
    const QStringView nom = QStringView(chemin).mid(chemin.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype point = nom.lastIndexOf(QLatin1Char('.'));
    return point < 0 ? QStringView() : nom.mid(point + 1);
}

QDateTime dateDe(const QString& chemin)
{
    const QFileInfo info(chemin);
    return info.exists() ? info.lastModified() : QDateTime();
}

bool lancer(const QStringList& chemins, GAppInfo* app)
{
    GList* fichiers = nullptr;
    for (const QString& chemin : chemins)
        fichiers = g_list_append(fichiers, g_file_new_for_path(QFile::encodeName(chemin).constData()));
    GError* erreur = nullptr;
    const bool lance = g_app_info_launch(app, fichiers, nullptr, &erreur);
    if (erreur)
        g_error_free(erreur);
    g_list_free_full(fichiers, g_object_unref);
    return lance;
}

} // namespace

QList<OuvrirAvec::Application> OuvrirAvec::applications(const QString& chemin)
{
    const QString type = QMimeDatabase().mimeTypeForFile(chemin, QMimeDatabase::MatchExtension).name();
    const QByteArray typeUtf8 = type.toUtf8();
    AppInfo defaut(g_app_info_get_default_for_type(typeUtf8.constData(), FALSE));
    const QString urlParDefaut = defaut ? urlDe(defaut.get()) : QString();
    QList<Application> resultat;
    QSet<QString> vus;
    GList* toutes = g_app_info_get_all_for_type(typeUtf8.constData());
    for (GList* l = toutes; l; l = l->next) {
        auto* app = static_cast<GAppInfo*>(l->data);
        Application a{urlDe(app), texte(g_app_info_get_name(app)), false};
        a.nom.remove(QStringLiteral(".app"));
        a.parDefaut = !urlParDefaut.isEmpty() && a.url == urlParDefaut;
        const QString cle = a.nom.toLower();
        if (vus.contains(cle) && !a.parDefaut)
            continue;
        vus.insert(cle);
        resultat.removeIf([&](const Application& b) { return b.nom.toLower() == cle; });
        resultat.append(a);
    }
    g_list_free_full(toutes, g_object_unref);
    std::stable_sort(resultat.begin(), resultat.end(), [&](const Application& a, const Application& b) {
        if (a.parDefaut != b.parDefaut)
            return a.parDefaut;
        return comparerCommeDesNomsDeFichiers(a.nom, b.nom) < 0;
    });
    return resultat;
}

QList<OuvrirAvec::Application> OuvrirAvec::applicationsCommunes(const QStringList& chemins)
{
    std::optional<QList<Application>> communes;
    // The extensions met, as written in the paths: a library has few, so the thousands of files
    // of a menu are passed over in place; beyond a few dozen, by their lower-case form.
    constexpr qsizetype vuesEnPlace = 32;
    QList<QStringView> vues;
    QSet<QString> faites;
    for (const QString& chemin : chemins) {
        const QStringView brute = extensionDe(chemin);
        if (std::any_of(vues.cbegin(), vues.cend(),
                [&](QStringView vue) { return vue.compare(brute, Qt::CaseInsensitive) == 0; }))
            continue;
        if (vues.size() < vuesEnPlace)
            vues.append(brute);
        const QString extension = brute.toString().toLower();
        if (faites.contains(extension))
            continue;
        faites.insert(extension);
        auto& table = applicationsParExtension();
        auto trouvee = table.constFind(extension);
        if (trouvee == table.cend())
            trouvee = table.insert(extension, applications(chemin));
        if (!communes) {
            communes = *trouvee;
            continue;
        }
        QSet<QString> urls;
        for (const auto& a : *trouvee)
            urls.insert(a.url);
        communes->removeIf([&](const Application& a) { return !urls.contains(a.url); });
    }
    return communes.value_or(QList<Application>{});
}

QMenu* OuvrirAvec::menu(const QStringList& chemins, QWidget* parent)
{
    auto* sousMenu = new QMenu(traduire(QStringLiteral("Ouvrir avec")), parent);
    sousMenu->setEnabled(!chemins.isEmpty());
    const auto applis = chemins.isEmpty() ? QList<Application>{} : applicationsCommunes(chemins);
    for (const auto& a : applis) {
        const QString titre = a.parDefaut ? formaterTraduit(QStringLiteral("%@ (par défaut)"), {a.nom}) : a.nom;
        auto* element = new ElementDeMenu(
            titre, true, false, [chemins, url = a.url] { ouvrir(chemins, url); }, sousMenu);
        element->setIcon(iconeDe(a.url));
        sousMenu->addAction(element);
        if (a.parDefaut && applis.size() > 1)
            sousMenu->addSeparator();
    }
    if (!applis.isEmpty())
        sousMenu->addSeparator();
    sousMenu->addAction(new ElementDeMenu(
        traduire(QStringLiteral("Autre…")), true, false,
        [chemins, sousMenu] { choisirUneAutre(chemins, sousMenu->parentWidget()); }, sousMenu));
    return sousMenu;
}

bool OuvrirAvec::ouvrir(const QStringList& chemins, const QString& application)
{
    if (chemins.isEmpty())
        return false;
    AppInfo app(G_APP_INFO(g_desktop_app_info_new_from_filename(QFile::encodeName(application).constData())));
    if (!app)
        return false;
    noter(chemins);
    return lancer(chemins, app.get());
}

QStringList OuvrirAvec::dossiersDesApplications()
{
    QStringList dossiers;
    QString maison = qEnvironmentVariable("XDG_DATA_HOME");
    if (maison.isEmpty())
        maison = QDir::homePath() + QStringLiteral("/.local/share");
    dossiers.append(maison + QStringLiteral("/applications"));
    QString systeme = qEnvironmentVariable("XDG_DATA_DIRS");
    if (systeme.isEmpty())
        systeme = QStringLiteral("/usr/local/share:/usr/share");
    for (const QString& d : systeme.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        dossiers.append(d + QStringLiteral("/applications"));
    return dossiers;
}

std::optional<OuvrirAvec::Application> OuvrirAvec::applicationDuFichier(const QString& fichier)
{
    const QString reel = QFileInfo(fichier).canonicalFilePath();
    if (reel.isEmpty() || !reel.endsWith(QStringLiteral(".desktop")))
        return std::nullopt;
    bool dedans = false;
    for (const QString& dossier : dossiersDesApplications()) {
        const QString racine = QFileInfo(dossier).canonicalFilePath();
        if (!racine.isEmpty() && reel.startsWith(racine + QLatin1Char('/')))
            dedans = true;
    }
    if (!dedans)
        return std::nullopt;
    AppInfo app(G_APP_INFO(g_desktop_app_info_new_from_filename(QFile::encodeName(reel).constData())));
    if (!app)
        return std::nullopt;
    return Application{reel, texte(g_app_info_get_name(app.get())), false};
}

void OuvrirAvec::choisirUneAutre(const QStringList& chemins, QWidget* parent)
{
    if (chemins.isEmpty())
        return;
    const QStringList dossiers = dossiersDesApplications();
    QString depart = dossiers.value(1, dossiers.first());
    IconesDePanneau icones;
    icones.preparerLeDossier(depart);
    QFileDialog dialogue(parent, traduire(QStringLiteral("Ouvrir avec")), depart, QStringLiteral("*.desktop"));
    dialogue.setIconProvider(&icones);
    dialogue.setFileMode(QFileDialog::ExistingFile);
    dialogue.setLabelText(QFileDialog::Accept, traduire(QStringLiteral("Ouvrir")));
    QList<QUrl> raccourcis;
    for (const QString& d : dossiers)
        if (QFileInfo(d).isDir())
            raccourcis.append(QUrl::fromLocalFile(d));
    dialogue.setSidebarUrls(raccourcis);
    if (dialogue.exec() != QDialog::Accepted || dialogue.selectedFiles().isEmpty())
        return;
    if (const auto app = applicationDuFichier(dialogue.selectedFiles().first()))
        ouvrir(chemins, app->url);
}

void OuvrirAvec::noter(const QStringList& chemins)
{
    auto& dates = datesNotees();
    for (const QString& chemin : chemins) {
        const QDateTime date = dateDe(chemin);
        dates.insert(chemin, date.isValid() ? date : QDateTime::fromMSecsSinceEpoch(0, Qt::UTC));
    }
    if (!chemins.isEmpty())
        RelectureDesRetouches::memoriser(chemins);
}

QStringList OuvrirAvec::fichiersModifies()
{
    QStringList modifies;
    auto& dates = datesNotees();
    for (auto i = dates.begin(); i != dates.end(); ++i) {
        const QDateTime date = dateDe(i.key());
        if (date.isValid() && date > i.value()) {
            modifies.append(i.key());
            i.value() = date;
        }
    }
    return modifies;
}
