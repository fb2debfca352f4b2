/*
 * Carries a picker's result through the event queue: MakePayload packs it into a dictionary, and
 * the constructor turns that back into C strings. Both sides must agree on the member names.
 */
#include "app/framework/qv_file_list.h"

QvVariant QvFileListCopy::MakePayload(const char* receiverKey, const void* receiver, int32_t dlgID, bool ok,
                                      const RwDialog::FileDlgResult* result) {
  QvVariant payload;
  payload.MakeDictionary();
  payload.Member(receiverKey) = QvVariant::FromPointer(const_cast<void*>(receiver));
  payload.Member("dlgID") = QvVariant(dlgID);
  payload.Member("files") = QvVariant();
  payload.Member("result") = QvVariant(ok);
  if (ok && result) {
    QvVariant& files = payload.Member("files");
    files.MakeArray();
    for (const std::string& path : result->paths) files.GetArray()->Append(QvVariant::FromCString(path.c_str()));
    payload.Member("dir") = QvVariant::FromCString(result->folder.c_str());
  }
  return payload;
}

QvFileListCopy::QvFileListCopy(const QvVariant& payload) {
  dlgID_ = payload.MemberConst("dlgID").ToInt32();
  // After a failed picker only the dialog id is set; the list keeps its null pointers and zero
  // count.
  if (!payload.MemberConst("result").ToBool()) return;
  const QvVariant& files = payload.MemberConst("files");
  if (files.GetType() == kQvVariantArray) {
    for (uint32_t i = 0; i < files.GetCount(); ++i) {
      const QvVariant& entry = files.ElementAtConst(i);
      if (entry.GetType() != kQvVariantString) continue;
      files_.push_back(entry.GetString().CStr());
    }
  }
  folder_ = payload.MemberConst("dir").GetString().CStr();
  // Pointers are taken only once files_ is complete, because a growing vector moves its strings
  // and would leave earlier pointers dangling.
  for (const std::string& file : files_) pointers_.push_back(file.c_str());
  list_.paths = pointers_.data();
  list_.count = static_cast<uint32_t>(pointers_.size());
  list_.folder = folder_.c_str();
}
