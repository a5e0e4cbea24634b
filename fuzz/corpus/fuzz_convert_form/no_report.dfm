object Form5: TForm5
  object Panel1: TPanel
    object Band1: TZVBand
      Height = 10
      Left = 3
    end
  end
  object Group1: TZVGroup
    Level = 1
    HeaderBand = Hdr1
    OnNeedData = Group1NeedData
  end
  object Hdr1: TZVBand
    Height = 22
    object lblHdr: TZVLabel
      Caption = 'h'
    end
  end
end
