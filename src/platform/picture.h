#pragma once
// Picture files turned into bitmaps for the clipboard. Only BMP, GIF, JPEG and PNG are decoded,
// each once its structure passed its check (DecoderFor): PNG by libpng, BMP, GIF and JPEG by the
// platform's COM picture loading. Anything else (icons, cursors, metafiles, unknown bytes) never
// reaches a decoder. The result is a bitmap compatible with the screen, opaque (transparent parts
// lie on white), which SetClipboardData accepts for CF_BITMAP.
#include <windows.h>

#include <string>

// The bitmap of the picture in `bytes`, or null when they are no BMP, GIF, JPEG or PNG, cannot be
// decoded or exceed the picture limits. The caller owns the bitmap. Initialises COM for the call if needed.
HBITMAP DecodePicture(const std::string& bytes);

// The bytes of the file at `path` (code page 936), or empty when it cannot be read or is larger
// than kMaxPictureFileBytes: a file too large to be a picture is not read into memory.
std::string ReadPictureFile(const std::string& path);

// The same for a wide (UTF-16) path, also one too long for the plain functions: false when the
// file cannot be opened or read; true, with no bytes, for an empty file or one larger than
// kMaxPictureFileBytes (neither decodes).
bool ReadPictureFileWide(const std::wstring& path, std::string* bytes);

// DecodePicture of ReadPictureFile.
HBITMAP DecodePictureFile(const std::string& path);
