#include "ui/settings_store.h"

#include "base/errors.h"
#include "base/messages.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSettings>

namespace zv::settings {

namespace {

QString ReadText(const QSettings& store, const char* name) {
    if (!store.contains(name))
        return {};
    QVariant value = store.value(name);
    if (!value.isValid())
        throw Error(FormatMessage(msg::FailedToGetData, name));
    if (value.typeId() != QMetaType::QString)
        throw Error(FormatMessage(msg::InvalidDataType, name));
    QString text = value.toString();
    // A text value ends at its first NUL.
    qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

void WriteText(QSettings& store, const char* name, const QString& text) {
    store.setValue(name, text);
    store.sync();
    if (store.status() != QSettings::NoError)
        throw Error(FormatMessage(msg::FailedToSetData, name));
}

} // namespace

void Load(QLineEdit& srcEdit, QLineEdit& destEdit, QCheckBox& chkText) {
    QSettings store(Organisation, Application);
    if (store.status() != QSettings::NoError)
        return;
    srcEdit.setText(ReadText(store, SourceFile));
    destEdit.setText(ReadText(store, DestinationFile));
    chkText.setChecked(ReadText(store, DfmAsText) == "YES");
}

void Save(const QString& srcText, const QString& destText, bool dfmAsText) {
    QSettings store(Organisation, Application);
    WriteText(store, SourceFile, srcText);
    WriteText(store, DestinationFile, destText);
    WriteText(store, DfmAsText, dfmAsText ? "YES" : "NO");
}

} // namespace zv::settings
