object Form4: TForm4
  object dsCust: TDataSource
    DataSet = tblCust
  end
  object Rep: TZorvane
    object PageHeader: TZVBand
      Height = 30
    end
  end
  object GroupHdr1: TZVBand
    BeforePrint = GroupHdr1BeforePrint
    AfterPrint = GroupHdr1AfterPrint
    Height = 25
    BandType = rbGroupHeader
    object lblGroup: TZVLabel
      Caption = 'Group'
    end
    object txtGroup: TZVDBText
      DataField = 'Country'
    end
  end
  object Group1: TZVGroup
    Level = 1
    HeaderBand = GroupHdr1
    DataSource = dsCust
    DataField = 'Country'
    OnNeedData = Group1NeedData
    Left = 5
  end
  object Group2: TZVGroup
    DataField = 'City'
    DataSource = DSCUST
    HeaderBand = Group2
    Level = 2
  end
  object Group3: TZVGroup
    HeaderBand = Rep
    Level = 3
    object Hdr3: TZVChildBand
      Height = 12
      AfterPrint = Hdr3AfterPrint
      BeforePrint = Hdr3BeforePrint
      object lblHdr3: TZVLabel
        Caption = 'three'
      end
    end
  end
  object Group4: TZVGroup
    HeaderBand = Hdr3
    DataSource = dsNowhere
  end
  object Group5: TZVGroup
    HeaderBand = Group4
    Level = 5
  end
end
